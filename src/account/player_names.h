// The rules of a nickname: how typed text is cleaned and checked, the messages for a refusal, and
// the random names new players get. Lengths are UTF-16 units, as the nickname limit was set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keg {

class Random;

namespace name_message {
inline constexpr std::string_view kNotLoaded = "저장 데이터를 불러오는 중입니다.";
inline constexpr std::string_view kBlank = "닉네임을 입력해주세요.";
inline constexpr std::string_view kTooLong = "닉네임은 최대 {0}글자까지 가능합니다.";  // {0}: the limit
inline constexpr std::string_view kBadCharacter = "닉네임에는 한글, 영문, 숫자만 사용할 수 있습니다.";
}  // namespace name_message

struct PlayerNameSettings {
  int playerNameMaxLength = 8;  // below 1 counts as 1
  bool useKoreanRandomPlayerName = true;
  std::vector<std::string> koreanRandomNameKeywords{"용감한", "차가운", "불타는", "번개같은",
                                                    "고요한", "강철의", "행운의", "거친"};
  std::string koreanRandomNameSuffix = "바이킹";  // "바이킹" when blank
  std::string randomNamePrefix = "Player";        // "Player" when blank
  int randomNameMinNumber = 1000;                 // below 0 counts as 0
  int randomNameMaxNumber = 9999;

  int MaxLength() const { return playerNameMaxLength < 1 ? 1 : playerNameMaxLength; }
};

// Trimmed, with every run of two or more spaces made one; "" for a blank name.
std::string CleanPlayerNameInput(std::string_view name);
// Not blank, at most `maxLength` units, only Hangul syllables, ASCII letters, decimal digits of
// any script and the space. On a refusal `errorMessage` holds the message for the player.
bool ValidatePlayerName(std::string_view name, int maxLength, std::string& errorMessage);
// Cleaned, then cut to its first `maxLength` units (never inside a character).
std::string NormalizePlayerName(std::string_view name, int maxLength);

// A keyword and the suffix ("용감한 바이킹"), or the prefix and a number ("Player4821"), which may
// be longer than the limit.
std::string GenerateRandomPlayerName(const PlayerNameSettings& settings, Random& random);
// As many uniform picks as there are keywords; the first that is not blank, trimmed; else "".
std::string PickKoreanRandomNameKeyword(const std::vector<std::string>& keywords, Random& random);

}  // namespace keg
