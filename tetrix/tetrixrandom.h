#ifndef TETRIX_TETRIXRANDOM_H
#define TETRIX_TETRIXRANDOM_H

// The game's own pseudo-random sequence. Its whole state is one number, so a
// test can set `randomState` (or call seedRandom) and know every piece that
// follows.
extern double randomState;

// A number in 0..n-1; advances the state.
int nextRandom(int n);

// Starts the sequence from x: its fraction is taken to five decimals, each
// even decimal raised by one, so that every decimal of the state is odd.
void seedRandom(double x);

#endif
