#pragma once
// What a rewarded video is watched for; the value is the one reported and stored nowhere else.

enum class AdvertisementType {
  TrippleReward = 0,  // the design's spelling, kept on purpose
  RandomSkin = 1,
  FreeMoney = 2,
  TrippleRewardOnLoose = 3,
  RewardSkin = 4,
};
