/*
 * Copies the amount into its label each time the cell is enabled.
 */
#include "ui/reward.h"

void Reward::OnEnable() {
  if (amountText) amountText->text = amount;
}
