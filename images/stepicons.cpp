#include "images/stepicons.h"

namespace {

const char *const waitingIcon[] = {
    "16 16 2 1",
    "  c None",
    ". c #FFFFFF",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "       ..       ",
    "      ....      ",
    "      ....      ",
    "       ..       ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "
};

const char *const runningIcon[] = {
    "16 16 3 1",
    "  c None",
    ". c #FFFFFF",
    "# c #303030",
    "                ",
    "                ",
    "                ",
    "     ......     ",
    "    ........    ",
    "   ..........   ",
    "   ..........#  ",
    "   ..........#  ",
    "   ..........#  ",
    "   ..........#  ",
    "   ..........#  ",
    "    ........##  ",
    "     ......##   ",
    "      ######    ",
    "                ",
    "                "
};

const char *const okIcon[] = {
    "16 16 3 1",
    "  c None",
    ". c #FFFFFF",
    "# c #303030",
    "                ",
    "                ",
    "                ",
    "            ..  ",
    "           ...# ",
    "          ...## ",
    "          ..##  ",
    "         ...#   ",
    "  ...   ...##   ",
    "  .... ...##    ",
    "   ......##     ",
    "    ....##      ",
    "     ...#       ",
    "      ###       ",
    "                ",
    "                "
};

const char *const failedIcon[] = {
    "16 16 2 1",
    "  c None",
    "x c #E02020",
    "                ",
    "                ",
    "   x        x   ",
    "  xxx      xxx  ",
    "   xxx    xxx   ",
    "    xxx  xxx    ",
    "     xxxxxx     ",
    "      xxxx      ",
    "      xxxx      ",
    "     xxxxxx     ",
    "    xxx  xxx    ",
    "   xxx    xxx   ",
    "  xxx      xxx  ",
    "   x        x   ",
    "                ",
    "                "
};

} // namespace

QPixmap stepIcon(StepIcon icon)
{
    switch (icon) {
    case StepIcon::Waiting:
        return QPixmap(waitingIcon);
    case StepIcon::Running:
        return QPixmap(runningIcon);
    case StepIcon::Ok:
        return QPixmap(okIcon);
    case StepIcon::Failed:
        break;
    }
    return QPixmap(failedIcon);
}
