/*
 * Builds a unit card from a content record by stacking kit pieces on one panel: the rarity's
 * colour tints the face and, darkened, the tag. Positions are worked out from the card's size and
 * measured down from its top edge, and the name moves up when a cost is present.
 */
#include "scenes/kit/card.h"

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "scenes/kit/pieces.h"

namespace keg::kit {
namespace {

constexpr float kTagHeight = 52;
constexpr float kTagShade = 0.72f;
constexpr float kNameBand = 0.24f;  // of the card's height, above the cost
constexpr float kCostHeight = 64;

}  // namespace

Widget Card(SceneObject& parent, std::string name, const CardContent& content, Vec2 size) {
  Widget card = Panel(parent, std::move(name));
  auto& face = card.Get<Image>();
  face.SetSprite(theme::kCardArt);
  face.border = {theme::kCardBorder, theme::kCardBorder, theme::kCardBorder, theme::kCardBorder};
  Color hue = theme::RarityColor(content.rarity);
  face.color = hue;
  card.Size(size);

  // Tests whether a cost is set, not its value, so a cost of 0 still gets a pill. On a card 380
  // high the name's centre is at 290.4 with a cost and at 322.4 without.
  float costBand = content.cost ? kCostHeight * 0.5f : 0;
  float portrait = std::min(size.x * 0.78f, size.y * 0.56f);
  Icon(card, "Portrait", content.portrait, {portrait, portrait}).At(size.x * 0.5f, size.y * 0.42f);

  Label& title = Text(card, "Name", content.title, theme::kBody);
  Widget(title.object())
      .Size({size.x - 24, size.y * kNameBand * 0.7f})
      .At(size.x * 0.5f, size.y * (1 - kNameBand * 0.5f) - costBand - 12);

  if (!content.tag.empty()) {
    Widget tag = Panel(card, "Tag", PanelLook::Navy);
    auto& tagImage = tag.Get<Image>();
    tagImage.SetSprite(theme::kPillArt);
    tagImage.border = {26, 26, 26, 26};
    tagImage.color = Color{hue.r * kTagShade, hue.g * kTagShade, hue.b * kTagShade, 1};
    tagImage.raycastTarget = false;
    Label& tagText = Text(tag, "Text", content.tag, theme::kSmall);
    // Measured once the text is set: a text 100 wide gives a tag 136 wide, with 18 to spare at
    // either side.
    float width = tagText.preferredSize().x + 36;
    tag.Size({width, kTagHeight}).At(width * 0.5f + 6, 6);
    Widget(tagText.object()).Fill();
  }
  if (content.cost) {
    Counter cost = AmountPill(card, "Cost", "ui/icons/beer", Format("{0}", *content.cost), size.x * 0.6f);
    // The pill is a panel and would otherwise take taps meant for the card.
    cost.widget.Get<Image>().raycastTarget = false;
    cost.widget.At(size.x * 0.5f, size.y - 4);
  }
  return card;
}

}  // namespace keg::kit
