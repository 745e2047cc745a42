#pragma once
// The Dear ImGui context the window draws the canvas and world text with.
//
// The engine's UI tree stays the engine's: ImGui is used for its draw lists
// and its font atlas only. The atlas holds exactly the characters that texts
// have asked for (ASCII and Latin-1 from the start), because building it for
// the whole CJK range costs most of a second and a huge texture. A text with
// new characters marks the atlas for a rebuild at the next beginFrame; until
// then the new characters draw as '?' (at most one frame).
//
// Font: the CJK font file (face 0) at kFontPixels; when it cannot be read,
// ImGui's built-in ASCII font, with one log line.
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImDrawList;
struct ImGuiContext;
template <typename T>
struct ImVector;

namespace eng {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class GuiLayer {
 public:
  static constexpr float kFontPixels = 32;

  // Needs a current GL 3.3 context for its whole life.
  explicit GuiLayer(std::string fontPath = kDefaultFontPath);
  ~GuiLayer();
  GuiLayer(const GuiLayer&) = delete;
  GuiLayer& operator=(const GuiLayer&) = delete;

  // Notes the characters of a UTF-8 text that is about to be drawn.
  void requireCharacters(std::string_view text);
  void requireCharacters(const std::vector<char32_t>& characters);
  bool hasCharacter(char32_t c) const { return c < kCodePoints && known_.test(c); }

  // Starts an ImGui frame of this size (pixels), rebuilding the atlas first
  // when characters were added.
  void beginFrame(int width, int height, float deltaSeconds);
  // Where the canvas is drawn: ImGui's background list, in top-left pixels.
  ImDrawList* drawList() const;
  // Draws the frame's lists over what the framebuffer holds.
  void render();

  const ImFont* font() const;
  unsigned fontTexture() const;
  int atlasBuilds() const { return atlasBuilds_; }

 private:
  static constexpr std::size_t kCodePoints = 0x10000;  // ImGui's characters are 16-bit
  void rebuildAtlas();

  std::string fontPath_;
  ImGuiContext* context_ = nullptr;
  std::bitset<kCodePoints> known_;
  std::unique_ptr<ImVector<unsigned short>> ranges_;  // the atlas points into it
  bool dirty_ = true;
  bool inFrame_ = false;
  bool fontFileMissing_ = false;
  int atlasBuilds_ = 0;
};

}  // namespace eng
