#pragma once
// BotProfile: the tuning record of a hexagon-floor bot brain: how often and how far it looks for
// tiles, how far from the middle it stays, and when it gives up and jumps off.

struct BotProfile {
  // Search.
  float minSearchDelay = 0;
  float maxSearchDelay = 0;
  float searchRadius = 0;
  // Bound: how far the bot stays from the middle.
  float minStoppingDistance = 0;
  float maxStoppingDistance = 0;
  // Whether the bot minds the boundary at all, toward tiles and back toward the centre; without it
  // the bot wanders off.
  bool boundConsiousness = false;  // the design's spelling, kept on purpose
  // Suicide: a time other than 0 turns on the timer after which the bot jumps off.
  float minSuicideTime = 0;
  float maxSuicideTime = 0;
};
