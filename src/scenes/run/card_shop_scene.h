// The card shop's run: the same field, board and top counters as the slot machine's run, under the
// older controller. Its shop:
//
//   Hud          HP, wave ribbon, enemies left (combat)
//   Cards        the card panel: points, three cards; slides away while a unit waits for its cell
//   Actions      reroll (5, then 6, ...), the card panel toggle, start wave
//   NotEnough    "포인트가 부족합니다!", rising over the cards
//   GameOver     the wave reached, play again, back to the lobby
//
// A bought unit lands on the next board cell the player taps (or merges into the same unit at
// level 1 there). Healers are the card shop's HealerUnit; totems are left out of its catalogue. The
// kill reward choice opens every few kills.
//
//   world.RegisterScene("CardShop", [] { BuildCardShopScene(); });
#pragma once

namespace keg {

void BuildCardShopScene();

}  // namespace keg
