<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CUnzipper</name>
    <message>
        <source>No file name given</source>
        <translation>Aucun nom de fichier indiqué</translation>
    </message>
    <message>
        <source>The file is no readable zip archive</source>
        <translation>Le fichier n&apos;est pas une archive zip lisible</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>No archive is open</source>
        <translation>Aucune archive n&apos;est ouverte</translation>
    </message>
    <message>
        <source>The target folder &quot;%1&quot; cannot be made</source>
        <translation>Impossible de créer le dossier cible «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The entry&apos;s header cannot be read</source>
        <translation>L&apos;en-tête de l&apos;entrée ne peut pas être lu</translation>
    </message>
    <message>
        <source>The name is refused: it is absolute, has a drive letter or a &quot;..&quot; part</source>
        <translation>Le nom est refusé&#xa0;: il est absolu, comporte une lettre de lecteur ou une partie «&#xa0;..&#xa0;»</translation>
    </message>
    <message>
        <source>The path leads outside the target folder</source>
        <translation>Le chemin sort du dossier cible</translation>
    </message>
    <message>
        <source>The entry is encrypted</source>
        <translation>L&apos;entrée est chiffrée</translation>
    </message>
    <message>
        <source>The compression method %1 is not supported</source>
        <translation>La méthode de compression %1 n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>A file is in the way of the folder &quot;%1&quot;</source>
        <translation>Un fichier occupe la place du dossier «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>A folder is in the way of the file</source>
        <translation>Un dossier occupe la place du fichier</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot;: %2</source>
        <translation>Impossible de créer le dossier «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot create the file: %1</source>
        <translation>Impossible de créer le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot read the archive: %1</source>
        <translation>Impossible de lire l&apos;archive&#xa0;: %1</translation>
    </message>
    <message>
        <source>The data is damaged</source>
        <translation>Les données sont endommagées</translation>
    </message>
    <message>
        <source>The data ends before the entry&apos;s declared size</source>
        <translation>Les données s&apos;arrêtent avant la taille annoncée de l&apos;entrée</translation>
    </message>
    <message>
        <source>The data runs past the entry&apos;s declared size</source>
        <translation>Les données dépassent la taille annoncée de l&apos;entrée</translation>
    </message>
    <message>
        <source>The data does not match the entry&apos;s CRC-32</source>
        <translation>Les données ne correspondent pas au CRC-32 de l&apos;entrée</translation>
    </message>
    <message>
        <source>No space left on the device</source>
        <translation>Il n&apos;y a plus de place sur le support</translation>
    </message>
    <message>
        <source>Cannot write the file: %1</source>
        <translation>Impossible d&apos;écrire le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>The archive&apos;s directory cannot be read</source>
        <translation>Le répertoire central de l&apos;archive ne peut pas être lu</translation>
    </message>
    <message>
        <source>The archive has no entries</source>
        <translation>L&apos;archive n&apos;a aucune entrée</translation>
    </message>
    <message>
        <source>The entry&apos;s offset lies outside the archive</source>
        <translation>La position de l&apos;entrée se trouve hors de l&apos;archive</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>ZERN Installer</source>
        <translation>ZERN Installer</translation>
    </message>
    <message>
        <source>Products</source>
        <translation>Produits</translation>
    </message>
</context>
<context>
    <name>MERIX</name>
    <message>
        <source>Unable to start command!</source>
        <translation>Impossible de lancer la commande&#xa0;!</translation>
    </message>
    <message>
        <source>ok (%1)</source>
        <translation>ok (%1)</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échec</translation>
    </message>
</context>
<context>
    <name>Product</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Unknown ZRIVAR!</source>
        <translation>ZRIVAR inconnue&#xa0;!</translation>
    </message>
    <message>
        <source>Clean up</source>
        <translation>Nettoyage</translation>
    </message>
    <message>
        <source>Removing installation directory</source>
        <translation>Suppression du répertoire d&apos;installation</translation>
    </message>
    <message>
        <source>Failed to remove installation directory!</source>
        <translation>Impossible de supprimer le répertoire d&apos;installation&#xa0;!</translation>
    </message>
    <message>
        <source>Special preparation for ZFM Hotfix</source>
        <translation>Préparation spéciale pour le correctif ZFM</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échec</translation>
    </message>
    <message>
        <source>Created uninstall file: </source>
        <translation>Fichier de désinstallation créé&#xa0;: </translation>
    </message>
    <message>
        <source>Failed to move uninstall file</source>
        <translation>Impossible de déplacer le fichier de désinstallation</translation>
    </message>
    <message>
        <source>Failed to delete uninstall file:</source>
        <translation>Impossible de supprimer le fichier de désinstallation&#xa0;:</translation>
    </message>
    <message>
        <source>Deleted uninstall file:</source>
        <translation>Fichier de désinstallation supprimé&#xa0;:</translation>
    </message>
    <message>
        <source>Execute external command</source>
        <translation>Exécuter la commande externe</translation>
    </message>
    <message>
        <source>Executing external app.</source>
        <translation>Exécution de l&apos;application externe</translation>
    </message>
    <message>
        <source>Process is already running!</source>
        <translation>Le processus est déjà en cours&#xa0;!</translation>
    </message>
    <message>
        <source>Unable to start external command!</source>
        <translation>Impossible de lancer la commande externe&#xa0;!</translation>
    </message>
    <message>
        <source>ok (%1)</source>
        <translation>ok (%1)</translation>
    </message>
    <message>
        <source>Copy files</source>
        <translation>Copie des fichiers</translation>
    </message>
    <message>
        <source>Choose the target directory for %1</source>
        <translation>Choisir le répertoire cible de %1</translation>
    </message>
    <message>
        <source>Choose the startup directory for %1</source>
        <translation>Choisir le dossier de travail de %1</translation>
    </message>
    <message>
        <source>Choose the MERIX installation directory.</source>
        <translation>Choisissez le répertoire d&apos;installation de MERIX.</translation>
    </message>
    <message>
        <source>Choose the QLN Plenk Administrator directory.</source>
        <translation>Choisissez le répertoire Plenk Administrateur de QLN.</translation>
    </message>
    <message>
        <source>Choose the QLN Plenk Designer directory.</source>
        <translation>Choisissez le répertoire Plenk Designer de QLN.</translation>
    </message>
    <message>
        <source>available</source>
        <translation>disponibles</translation>
    </message>
    <message>
        <source>does not exist!</source>
        <translation>n&apos;existe pas&#xa0;!</translation>
    </message>
    <message>
        <source>Prepare file list</source>
        <translation>Préparer la liste des fichiers</translation>
    </message>
    <message>
        <source>Selected component</source>
        <translation>Composant sélectionné</translation>
    </message>
    <message>
        <source>  &apos;%1&apos;
does not exist! (selected Component)
</source>
        <translation>  &apos;%1&apos;
n&apos;existe pas&#xa0;! (composant sélectionné)
</translation>
    </message>
    <message>
        <source>files</source>
        <translation>fichiers</translation>
    </message>
    <message>
        <source>Product Info</source>
        <translation>Informations sur le produit</translation>
    </message>
    <message>
        <source>Product dir.</source>
        <translation>Rép. produit</translation>
    </message>
    <message>
        <source>Installation dir.</source>
        <translation>Rép. installation</translation>
    </message>
    <message>
        <source>Append dir.</source>
        <translation>Rép. ajouté</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>File Extensions</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>Platforms</source>
        <translation>Plateformes</translation>
    </message>
    <message>
        <source>Creating Plenk directories</source>
        <translation>Création des répertoires Plenk</translation>
    </message>
    <message>
        <source>CAUTION</source>
        <translation>ATTENTION</translation>
    </message>
    <message>
        <source>This Hotfix requires the prerequisite MERIX R%1 Service Pack %2 Hotfix %3 to be installed.</source>
        <translation>Ce correctif nécessite que MERIX R%1 Service Pack %2 Hotfix %3 soit installé.</translation>
    </message>
    <message>
        <source>Please make sure that the referenced ZFM installation has at least Service Pack %1 Hotfix %2 installed.</source>
        <translation>Assurez-vous que l&apos;installation ZFM indiquée dispose au moins du Service Pack %1 Hotfix %2.</translation>
    </message>
    <message>
        <source>ZFM R%1 Hotfix version %2 requires the prerequisite MERIX R%3 Service Pack %4
and MERIX R%5 Service Pack %6 Hotfix %7 to be installed.</source>
        <translation>Le correctif ZFM R%1 version %2 nécessite que MERIX R%3 Service Pack %4
et MERIX R%5 Service Pack %6 Hotfix %7 soient installés.</translation>
    </message>
    <message>
        <source>Please make sure that the referenced MERIX installation has at least Service Pack %1
and Service Pack %2 Hotfix %3 installed. </source>
        <translation>Assurez-vous que l&apos;installation MERIX indiquée dispose au moins du Service Pack %1
et du Service Pack %2 Hotfix %3. </translation>
    </message>
    <message>
        <source>For questions about higher service packs please contact %1.</source>
        <translation>Pour toute question sur des Service Packs plus récents, veuillez contacter %1.</translation>
    </message>
    <message>
        <source>MERIX R%1 Service Pack %2 is currently installed in the %3 installation directory.</source>
        <translation>MERIX R%1 Service Pack %2 est actuellement installé dans le répertoire d&apos;installation de %3.</translation>
    </message>
    <message>
        <source>CAUTION
ZFM R%1 requires the prerequisite MERIX R%2 Service Pack %3 to be installed.</source>
        <translation>ATTENTION
ZFM R%1 nécessite que MERIX R%2 Service Pack %3 soit installé.</translation>
    </message>
    <message>
        <source>Please install at least MERIX R%1 Service Pack %2</source>
        <translation>Veuillez installer au moins MERIX R%1 Service Pack %2</translation>
    </message>
    <message>
        <source>You have successfully installed ZERN Form Modeler.

</source>
        <translation>ZERN Form Modeler a été installé avec succès.

</translation>
    </message>
    <message>
        <source>in both MERIX and ZFM installation directories.</source>
        <translation>dans les répertoires d&apos;installation de MERIX et de ZFM.</translation>
    </message>
    <message>
        <source>Installation dir.:</source>
        <translation>Répertoire d&apos;installation&#xa0;:</translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation>n&apos;existe pas</translation>
    </message>
    <message>
        <source>user selected</source>
        <translation>choix de l&apos;utilisateur</translation>
    </message>
    <message>
        <source>create now</source>
        <translation>créer maintenant</translation>
    </message>
    <message>
        <source>Failed to create directory!
</source>
        <translation>Impossible de créer le répertoire&#xa0;!
</translation>
    </message>
    <message>
        <source>created</source>
        <translation>créé</translation>
    </message>
    <message>
        <source>already exists</source>
        <translation>existe déjà</translation>
    </message>
    <message>
        <source>is empty: </source>
        <translation>est vide&#xa0;: </translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Selected installation directory already exists!
Overwrite existing directory?</source>
        <translation>Le répertoire d&apos;installation choisi existe déjà&#xa0;!
Écraser le répertoire existant&#xa0;?</translation>
    </message>
    <message>
        <source>cancel installation</source>
        <translation>annuler l&apos;installation</translation>
    </message>
    <message>
        <source>overwrite installation</source>
        <translation>écraser l&apos;installation</translation>
    </message>
    <message>
        <source>Directory is not writable!</source>
        <translation>Le répertoire n&apos;est pas accessible en écriture&#xa0;!</translation>
    </message>
    <message>
        <source>is writable</source>
        <translation>est accessible en écriture</translation>
    </message>
    <message>
        <source>File check</source>
        <translation>Vérification des fichiers</translation>
    </message>
    <message>
        <source>Files in use?</source>
        <translation>Fichiers en cours d&apos;utilisation&#xa0;?</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>Special preparation for ZFM</source>
        <translation>Préparation spéciale pour ZFM</translation>
    </message>
    <message>
        <source>Register file extensions</source>
        <translation>Enregistrer les extensions de fichiers</translation>
    </message>
    <message>
        <source>File extension</source>
        <translation>Extension de fichier</translation>
    </message>
    <message>
        <source>An empty extension or type is not registered.</source>
        <translation>Une extension ou un type vide n&apos;est pas enregistré.</translation>
    </message>
    <message>
        <source>Create uninstallation info in the registry.</source>
        <translation>Créer les informations de désinstallation dans le registre.</translation>
    </message>
    <message>
        <source>Registry path </source>
        <translation>Chemin du registre </translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Désinstallation</translation>
    </message>
    <message>
        <source>Prepare installation.</source>
        <translation>Préparer l&apos;installation.</translation>
    </message>
    <message>
        <source>Starting external command. (pre)</source>
        <translation>Lancer la commande externe (avant).</translation>
    </message>
    <message>
        <source>Install files.</source>
        <translation>Installer les fichiers.</translation>
    </message>
    <message>
        <source>Create shortcuts.</source>
        <translation>Créer les raccourcis.</translation>
    </message>
    <message>
        <source>Register file extensions.</source>
        <translation>Enregistrer les extensions de fichiers.</translation>
    </message>
    <message>
        <source>Starting external command. (post)</source>
        <translation>Lancer la commande externe (après).</translation>
    </message>
    <message>
        <source>Clean up.</source>
        <translation>Nettoyage.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Begin installation?</source>
        <translation>Commencer l&apos;installation&#xa0;?</translation>
    </message>
    <message>
        <source>Cancel installation?</source>
        <translation>Annuler l&apos;installation&#xa0;?</translation>
    </message>
    <message>
        <source>failed!
</source>
        <translation>: échec&#xa0;!
</translation>
    </message>
    <message>
        <source>Executing external command</source>
        <translation>Exécution de la commande externe</translation>
    </message>
    <message>
        <source>failed! (post)
</source>
        <translation>: échec&#xa0;! (après)
</translation>
    </message>
    <message>
        <source>User canceled the installation!
</source>
        <translation>L&apos;utilisateur a annulé l&apos;installation&#xa0;!
</translation>
    </message>
    <message>
        <source>Successfully installed</source>
        <translation>Installation réussie</translation>
    </message>
    <message>
        <source>Failure during installation!</source>
        <translation>Échec de l&apos;installation&#xa0;!</translation>
    </message>
    <message>
        <source>Create Shortcuts</source>
        <translation>Créer les raccourcis</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Start menu</source>
        <translation>Menu Démarrer</translation>
    </message>
    <message>
        <source>Binary folder</source>
        <translation>Dossier des exécutables</translation>
    </message>
    <message>
        <source>shortcut [%1.%2]</source>
        <translation>raccourci [%1.%2]</translation>
    </message>
    <message>
        <source>Failed to determine path to Desktop folder!</source>
        <translation>Impossible de déterminer le chemin du dossier Bureau&#xa0;!</translation>
    </message>
    <message>
        <source>Failed to determine path to program folder!</source>
        <translation>Impossible de déterminer le chemin du dossier Programmes&#xa0;!</translation>
    </message>
    <message>
        <source>Failed to create program folder in start menu!</source>
        <translation>Impossible de créer le dossier du programme dans le menu Démarrer&#xa0;!</translation>
    </message>
    <message>
        <source>Error creating shortcut!
%1
%2
%3
</source>
        <translation>Erreur lors de la création du raccourci&#xa0;!
%1
%2
%3
</translation>
    </message>
    <message>
        <source>------------ %1 %2 </source>
        <translation>------------ %1 %2 </translation>
    </message>
    <message>
        <source>------------ </source>
        <translation>------------ </translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Write install file</source>
        <translation>Écriture du fichier d&apos;installation</translation>
    </message>
    <message>
        <source>Not enough free space on %1 for the files: %2 MB are needed, %3 MB are free.
</source>
        <translation>Pas assez d&apos;espace libre sur %1 pour les fichiers&#xa0;: %2 Mo sont nécessaires, %3 Mo sont libres.
</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Préparation</translation>
    </message>
    <message>
        <source>is not a full path</source>
        <translation>n&apos;est pas un chemin complet</translation>
    </message>
    <message>
        <source>can be changed by another user: %1</source>
        <translation>peut être modifié par un autre utilisateur : %1</translation>
    </message>
    <message>
        <source>The installation directory can be changed by another user:
%1
Choose a directory that only the administrator can change.
</source>
        <translation>Le répertoire d&apos;installation peut être modifié par un autre utilisateur :
%1
Choisissez un répertoire que seul l&apos;administrateur peut modifier.
</translation>
    </message>
    <message>
        <source>The registry&apos;s store can be changed by another user: %1</source>
        <translation>Le stockage du registre peut être modifié par un autre utilisateur : %1</translation>
    </message>
    <message>
        <source>The install file had been replaced; the entries of this run are kept</source>
        <translation>Le fichier d&apos;installation avait été remplacé&#xa0;; les entrées de cette installation sont conservées</translation>
    </message>
    <message>
        <source>The installation directory &quot;%1&quot; is no longer the folder that was prepared</source>
        <translation>Le répertoire d&apos;installation &quot;%1&quot; n&apos;est plus le dossier préparé</translation>
    </message>
    <message>
        <source>The archive&apos;s end record counts %1 entries; its directory holds %2.</source>
        <translation>L&apos;enregistrement de fin de l&apos;archive compte %1 entrées&#xa0;; son répertoire en contient %2.</translation>
    </message>
    <message>
        <source>The install file is gone; the entries of this run are kept</source>
        <translation>Le fichier d&apos;installation n&apos;existe plus&#xa0;; les entrées de cette installation sont conservées</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Open with</source>
        <translation>Ouvrir avec</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Starting the ZERN Installer from a
UNC path is not allowed!

Exit ...
</source>
        <translation>Le ZERN Installer ne peut pas être lancé
depuis un chemin UNC&#xa0;!

Fin du programme ...
</translation>
    </message>
    <message>
        <source>This is not a valid installation directory
&apos;%1&apos;!

Exit ...
</source>
        <translation>Ce répertoire d&apos;installation n&apos;est pas valide&#xa0;:
&apos;%1&apos;

Fin du programme ...
</translation>
    </message>
    <message>
        <source>A temporary directory is needed for installation!
Please create &quot;%1&quot;
and restart the ZERN Installer.
Exit ...
</source>
        <translation>Un répertoire temporaire est nécessaire à l&apos;installation&#xa0;!
Veuillez créer «&#xa0;%1&#xa0;»
puis relancer le ZERN Installer.
Fin du programme ...
</translation>
    </message>
    <message>
        <source>Cannot create log file!</source>
        <translation>Impossible de créer le fichier journal&#xa0;!</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Fin du programme</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>ZERN Installer</source>
        <translation>ZERN Installer</translation>
    </message>
    <message>
        <source>Failed to write to install file!</source>
        <translation>Impossible d&apos;écrire dans le fichier d&apos;installation&#xa0;!</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>Impossible de lire</translation>
    </message>
    <message>
        <source>Exit ...</source>
        <translation>Fin du programme ...</translation>
    </message>
    <message>
        <source>Found the same installation level.</source>
        <translation>Même niveau d&apos;installation trouvé.</translation>
    </message>
    <message>
        <source>Directory in use?</source>
        <translation>Répertoire en cours d&apos;utilisation&#xa0;?</translation>
    </message>
    <message>
        <source>Successfully removed: %1</source>
        <translation>Supprimé avec succès&#xa0;: %1</translation>
    </message>
    <message>
        <source>Remove directory failed! %1</source>
        <translation>Échec de la suppression du répertoire&#xa0;! %1</translation>
    </message>
    <message>
        <source>Successfully renamed backup directory to: %1</source>
        <translation>Répertoire de sauvegarde renommé avec succès en&#xa0;: %1</translation>
    </message>
    <message>
        <source>Rename directory failed! %1</source>
        <translation>Échec du renommage du répertoire&#xa0;! %1</translation>
    </message>
    <message>
        <source>Backup created: %1</source>
        <translation>Sauvegarde créée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Create backup failed! %1</source>
        <translation>Échec de la création de la sauvegarde&#xa0;! %1</translation>
    </message>
    <message>
        <source>%1 does not exist.
</source>
        <translation>%1 n&apos;existe pas.
</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;!

Exit ...
</source>
        <translation>Impossible d&apos;écrire &apos;%1&apos;&#xa0;!

Fin du programme ...
</translation>
    </message>
    <message>
        <source>Hotfix already installed in</source>
        <translation>Correctif déjà installé dans</translation>
    </message>
    <message>
        <source>Hotfix was installed before!
Please use the ZFM Software Management
to rollback the Hotfix.</source>
        <translation>Ce correctif a déjà été installé auparavant&#xa0;!
Veuillez utiliser ZFM Software Management
pour annuler le correctif.</translation>
    </message>
    <message>
        <source>Backup directory already exists!</source>
        <translation>Le répertoire de sauvegarde existe déjà&#xa0;!</translation>
    </message>
    <message>
        <source>Create Hotfix backup</source>
        <translation>Création de la sauvegarde du correctif</translation>
    </message>
    <message>
        <source>failed!
</source>
        <translation>: échec&#xa0;!
</translation>
    </message>
    <message>
        <source>There is currently an older Hotfix installed.
Before you can successfully install this Hotfix,
the older Hotfix requires de-installing.
Uninstall now?</source>
        <translation>Un correctif plus ancien est actuellement installé.
Avant de pouvoir installer ce correctif,
vous devez désinstaller l&apos;ancien correctif.
Désinstaller maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>User canceled installation because Hotfix %1 is installed.
</source>
        <translation>L&apos;utilisateur a annulé l&apos;installation car le correctif %1 est installé.
</translation>
    </message>
    <message>
        <source>User wants to remove ZFM Hotfix %1.
</source>
        <translation>L&apos;utilisateur souhaite supprimer le correctif ZFM %1.
</translation>
    </message>
    <message>
        <source>Remove Hotfix directory</source>
        <translation>Suppression du répertoire du correctif</translation>
    </message>
    <message>
        <source>Successfully removed!</source>
        <translation>Supprimé avec succès&#xa0;!</translation>
    </message>
    <message>
        <source>Can&apos;t find &apos;%1&apos;!

Exit ...
</source>
        <translation>&apos;%1&apos; est introuvable&#xa0;!

Fin du programme ...
</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The install file cannot hold this entry as it is:</source>
        <translation>Le fichier d&apos;installation ne peut pas contenir cette entrée telle quelle&#xa0;:</translation>
    </message>
    <message>
        <source>%1 leads out of the installation: no backup is removed.</source>
        <translation>%1 mène hors de l&apos;installation : aucune sauvegarde n&apos;est supprimée.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>Installation left out: %1 (%2)</source>
        <translation>Installation omise : %1 (%2)</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>C&apos;est un lien symbolique.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>Ce n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>It is larger than %1 MiB.</source>
        <translation>Il dépasse %1 Mio.</translation>
    </message>
    <message>
        <source>Can&apos;t read &apos;%1&apos;!

%2

Exit ...
</source>
        <translation>Impossible de lire &apos;%1&apos;&#xa0;!

%2

Fin du programme ...
</translation>
    </message>
    <message>
        <source>%1 more bytes of the command&apos;s output are not in the log.</source>
        <translation>%1 octets de plus de la sortie de la commande ne figurent pas dans le journal.</translation>
    </message>
    <message>
        <source>[%1 bytes of the log before these lines are not shown]</source>
        <translation>[%1 octets du journal avant ces lignes ne sont pas affichés]</translation>
    </message>
</context>
<context>
    <name>QTetrix</name>
    <message>
        <source>NEXT</source>
        <translation>SUIVANT</translation>
    </message>
    <message>
        <source>SCORE</source>
        <translation>SCORE</translation>
    </message>
    <message>
        <source>LEVEL</source>
        <translation>NIVEAU</translation>
    </message>
    <message>
        <source>LINES REMOVED</source>
        <translation>LIGNES SUPPRIMÉES</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nouveau jeu</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
</context>
<context>
    <name>QTetrixBoard</name>
    <message>
        <source>Press &quot;Pause&quot;</source>
        <translation>Appuyez sur «&#xa0;Pause&#xa0;»</translation>
    </message>
</context>
<context>
    <name>Trust</name>
    <message>
        <source>%1 belongs to another user (%2)</source>
        <translation>%1 appartient à un autre utilisateur (%2)</translation>
    </message>
    <message>
        <source>%1 is writable by other users</source>
        <translation>%1 est modifiable par d&apos;autres utilisateurs</translation>
    </message>
    <message>
        <source>%1 is writable by its group</source>
        <translation>%1 est modifiable par son groupe</translation>
    </message>
    <message>
        <source>%1 cannot be looked at: %2</source>
        <translation>%1 ne peut pas être examiné : %2</translation>
    </message>
    <message>
        <source>%1 leads through too many links</source>
        <translation>%1 passe par trop de liens</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 ne peut pas être ouvert : %2</translation>
    </message>
    <message>
        <source>Temporary directory %1 not used: %2; using %3 instead</source>
        <translation>Répertoire temporaire %1 non utilisé : %2 ; %3 est utilisé à la place</translation>
    </message>
</context>
<context>
    <name>WizardBase</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Suivant &gt;</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
</context>
<context>
    <name>ZERNInstallerDialog</name>
    <message>
        <source>Can&apos;t find &apos;%1&apos;!

Exit ...
</source>
        <translation>&apos;%1&apos; est introuvable&#xa0;!

Fin du programme ...
</translation>
    </message>
    <message>
        <source>The configuration file
&apos;%1&apos; (v%2)
is not compatible with this version (v%3)
of the ZERN Installer!

Exit ...
</source>
        <translation>Le fichier de configuration
&apos;%1&apos; (v%2)
n&apos;est pas compatible avec cette version (v%3)
du ZERN Installer&#xa0;!

Fin du programme ...
</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Define Installation Components - %1</source>
        <translation>Composants à installer - %1</translation>
    </message>
    <message>
        <source>Installation Directory</source>
        <translation>Répertoire cible</translation>
    </message>
    <message>
        <source>Select the target directory for %1</source>
        <translation>Choisir le répertoire cible de %1</translation>
    </message>
    <message>
        <source> is appended.</source>
        <translation> est ajouté.</translation>
    </message>
    <message>
        <source>MERIX Directory</source>
        <translation>Répertoire MERIX</translation>
    </message>
    <message>
        <source>Select the directory where MERIX is installed.</source>
        <translation>Choisissez le répertoire où MERIX est installé.</translation>
    </message>
    <message>
        <source>QLN Plenk Directories</source>
        <translation>Répertoires Plenk de QLN</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Select the QLN Plenk Administrator directory.</source>
        <translation>Choisissez le répertoire Plenk Administrateur de QLN.</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>Select the QLN Plenk Designer directory.</source>
        <translation>Choisissez le répertoire Plenk Designer de QLN.</translation>
    </message>
    <message>
        <source>Platforms</source>
        <translation>Plateformes</translation>
    </message>
    <message>
        <source>Attach to installed products ...</source>
        <translation>Associer aux produits installés ...</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Components: %1</source>
        <translation>Composants&#xa0;: %1</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Shortcut Preferences for %1</source>
        <translation>Options des raccourcis de %1</translation>
    </message>
    <message>
        <source>Shortcuts for %1</source>
        <translation>Raccourcis de %1</translation>
    </message>
    <message>
        <source>Create shortcuts</source>
        <translation>Créer les raccourcis</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Binary folder</source>
        <translation>Dossier des exécutables</translation>
    </message>
    <message>
        <source>Start menu</source>
        <translation>Menu Démarrer</translation>
    </message>
    <message>
        <source>A&amp;ll users</source>
        <translation>Tout le &amp;monde</translation>
    </message>
    <message>
        <source>C&amp;urrent user</source>
        <translation>Moi &amp;uniquement</translation>
    </message>
    <message>
        <source>Startup folder</source>
        <translation>Dossier de travail</translation>
    </message>
    <message>
        <source>File extensions for %1</source>
        <translation>Extensions de fichiers de %1</translation>
    </message>
    <message>
        <source>Only for members of the Administrator group!</source>
        <translation>Réservé aux membres du groupe Administrateurs&#xa0;!</translation>
    </message>
    <message>
        <source>Register extensions</source>
        <translation>Enregistrer les extensions</translation>
    </message>
    <message>
        <source>Installation directory does not exist!</source>
        <translation>Le répertoire d&apos;installation n&apos;existe pas&#xa0;!</translation>
    </message>
    <message>
        <source>Please select another installation directory.</source>
        <translation>Veuillez choisir un autre répertoire d&apos;installation.</translation>
    </message>
    <message>
        <source>Level found: %1
Level needed: %2</source>
        <translation>Niveau trouvé&#xa0;: %1
Niveau requis&#xa0;: %2</translation>
    </message>
    <message>
        <source>The GA Level of the ZFM installation path is
not at the correct level associated with this hotfix.</source>
        <translation>Le niveau GA de l&apos;installation ZFM de ce chemin
ne correspond pas à ce correctif.</translation>
    </message>
    <message>
        <source>The Service Pack of the ZFM installation path is
not at the correct level associated with this hotfix.</source>
        <translation>Le Service Pack de l&apos;installation ZFM de ce chemin
ne correspond pas à ce correctif.</translation>
    </message>
    <message>
        <source>This ZFM installation already contains a hotfix.</source>
        <translation>Cette installation ZFM contient déjà un correctif.</translation>
    </message>
    <message>
        <source>Level found: %1
</source>
        <translation>Niveau trouvé&#xa0;: %1
</translation>
    </message>
    <message>
        <source>Or use the ZERN Software Management Tool to rollback
the prior Hotfix installation.</source>
        <translation>Ou annulez l&apos;installation du correctif précédent avec
ZERN Software Management Tool.</translation>
    </message>
    <message>
        <source>No valid ZFM installation found!</source>
        <translation>Aucune installation ZFM valide trouvée&#xa0;!</translation>
    </message>
    <message>
        <source>Please choose the toplevel directory of an ZFM installation.</source>
        <translation>Veuillez choisir le répertoire racine d&apos;une installation ZFM.</translation>
    </message>
    <message>
        <source>Please select another installation directory!
This directory does not contain the needed files.</source>
        <translation>Veuillez choisir un autre répertoire d&apos;installation&#xa0;!
Ce répertoire ne contient pas les fichiers nécessaires.</translation>
    </message>
    <message>
        <source>Please select another installation directory!
This directory already exists.</source>
        <translation>Veuillez choisir un autre répertoire d&apos;installation&#xa0;!
Ce répertoire existe déjà.</translation>
    </message>
    <message>
        <source>Please select a valid MERIX root directory!</source>
        <translation>Veuillez choisir un répertoire racine MERIX valide&#xa0;!</translation>
    </message>
    <message>
        <source>CAUTION
You are trying to install ZFM R%1.

Currently MERIX R%2 is installed.</source>
        <translation>ATTENTION
Vous essayez d&apos;installer ZFM R%1.

MERIX R%2 est actuellement installé.</translation>
    </message>
    <message>
        <source>CAUTION
Service Pack %1 is required.

You have a higher Service Pack: %2.</source>
        <translation>ATTENTION
Le Service Pack %1 est requis.

Vous avez un Service Pack plus récent&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Please insert the product CD and press Ok!</source>
        <translation>Veuillez insérer le CD du produit et cliquer sur OK&#xa0;!</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>User has canceled the installation!</source>
        <translation>L&apos;utilisateur a annulé l&apos;installation&#xa0;!</translation>
    </message>
    <message>
        <source>Please select a platform!</source>
        <translation>Veuillez choisir une plateforme&#xa0;!</translation>
    </message>
    <message>
        <source>Please select a language!</source>
        <translation>Veuillez choisir une langue&#xa0;!</translation>
    </message>
    <message>
        <source>Please select a component!</source>
        <translation>Veuillez choisir un composant&#xa0;!</translation>
    </message>
    <message>
        <source> has to be selected!
</source>
        <translation> doit être sélectionné&#xa0;!
</translation>
    </message>
    <message>
        <source>Cannot calculate the free space on the target drive.
Do you want to use the installation path anyway?</source>
        <translation>Impossible de calculer l&apos;espace libre sur le lecteur cible.
Voulez-vous quand même utiliser ce chemin d&apos;installation&#xa0;?</translation>
    </message>
    <message>
        <source>Not enough free space on your target drive!
Do you want to use the installation path anyway?</source>
        <translation>Espace libre insuffisant sur le lecteur cible&#xa0;!
Voulez-vous quand même utiliser ce chemin d&apos;installation&#xa0;?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Please select the products ...</source>
        <translation>Veuillez choisir les produits ...</translation>
    </message>
    <message>
        <source>Do you want to install %1?</source>
        <translation>Voulez-vous installer %1&#xa0;?</translation>
    </message>
    <message>
        <source>Installation Progress for %1</source>
        <translation>Progression de l&apos;installation de %1</translation>
    </message>
    <message>
        <source>Installation steps</source>
        <translation>Étapes de l&apos;installation</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>files</source>
        <translation>fichiers</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Goodbye!</source>
        <translation>Au revoir&#xa0;!</translation>
    </message>
    <message>
        <source>Thank you for installing the
ZERN products!</source>
        <translation>Merci d&apos;avoir installé les
produits ZERN&#xa0;!</translation>
    </message>
    <message>
        <source>View log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Please install ZFM Windows %1 bit
for this operating system.</source>
        <translation>Veuillez installer la version Windows %1 bits de ZFM
adaptée à ce système d&apos;exploitation.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Fin du programme</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>The current user must have administrator privileges
to install %1.</source>
        <translation>L&apos;utilisateur actuel doit disposer des droits d&apos;administrateur
pour installer %1.</translation>
    </message>
    <message>
        <source>Can&apos;t find 
&apos;%1&apos;!

Exit ...
</source>
        <translation>Fichier introuvable&#xa0;:
&apos;%1&apos;

Fin du programme ...
</translation>
    </message>
    <message>
        <source>Unable to start HTML browser!</source>
        <translation>Impossible de lancer le navigateur HTML&#xa0;!</translation>
    </message>
    <message>
        <source>Really quit?</source>
        <translation>Voulez-vous vraiment quitter&#xa0;?</translation>
    </message>
    <message>
        <source>Please enter the full path of the installation directory!</source>
        <translation>Veuillez saisir le chemin complet du répertoire d&apos;installation&#xa0;!</translation>
    </message>
    <message>
        <source>Please select another installation directory!
The character %1 cannot be used in an installation directory.</source>
        <translation>Veuillez choisir un autre répertoire d&apos;installation&#xa0;!
Le caractère %1 ne peut pas être utilisé dans un répertoire d&apos;installation.</translation>
    </message>
    <message>
        <source>Please enter the full path of the QLN Plenk directory!</source>
        <translation>Veuillez saisir le chemin complet du répertoire Plenk de QLN&#xa0;!</translation>
    </message>
    <message>
        <source>Can&apos;t read &apos;%1&apos;!

%2

Exit ...
</source>
        <translation>Impossible de lire &apos;%1&apos;&#xa0;!

%2

Fin du programme ...
</translation>
    </message>
    <message>
        <source>The start menu folder of %1 in the configuration cannot be expanded:
%2
</source>
        <translation>Le dossier du menu Démarrer de %1 dans la configuration ne peut pas être développé&#xa0;:
%2
</translation>
    </message>
    <message>
        <source>Please select another installation directory!
The path is longer than the system allows (%1 bytes).</source>
        <translation>Veuillez choisir un autre répertoire d&apos;installation&#xa0;!
Le chemin est plus long que ce que le système permet (%1 octets).</translation>
    </message>
</context>
<context>
    <name>ZFM</name>
    <message>
        <source>No ZFM VersionControlFile found.</source>
        <translation>Aucun fichier de contrôle de version ZFM trouvé.</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>No previously installed ZFM found.</source>
        <translation>Aucune installation ZFM antérieure trouvée.</translation>
    </message>
    <message>
        <source>Current ZFM version:</source>
        <translation>Version ZFM actuelle&#xa0;:</translation>
    </message>
    <message>
        <source>About to install ZFM:</source>
        <translation>ZFM à installer&#xa0;:</translation>
    </message>
</context>
</TS>
