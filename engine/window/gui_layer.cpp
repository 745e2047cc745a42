/*
 * Runs a Dear ImGui context without a platform backend: the display size and frame time are set by
 * hand, and the OpenGL 3 backend does the drawing. Texts about to be drawn report their
 * characters, which go into a bitmap and set a dirty flag. The next beginFrame turns that bitmap
 * into a new font atlas and texture before it opens the frame. Callers then add to the draw list,
 * and render sends the result to GL and closes the frame.
 */
#include "engine/window/gui_layer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/ui/utf8.h"

namespace eng {

GuiLayer::GuiLayer(std::string fontPath)
    : fontPath_(std::move(fontPath)), ranges_(std::make_unique<ImVector<ImWchar>>()) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from reading or writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The gap between the two loops, 0x7F to 0x9F, is control characters without a glyph.
  for (char32_t c = 0x20; c < 0x7F; ++c) known_.set(c);
  for (char32_t c = 0xA0; c < 0x100; ++c) known_.set(c);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Creating the backend's objects now (with a throwaway default atlas) keeps
  // its first NewFrame from making a second font texture after ours.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
}

GuiLayer::~GuiLayer() {
  // The backend shuts down whichever context is current, and it must go while that context still
  // exists.
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void GuiLayer::requireCharacters(std::string_view text) { requireCharacters(decodeUtf8(text)); }

void GuiLayer::requireCharacters(const std::vector<char32_t>& characters) {
  for (const char32_t c : characters) {
    // The range test comes first because bitset::test throws beyond its size. U+1F600, for
    // example, is above 0xFFFF and is skipped without causing a rebuild.
    if (c < kCodePoints && c >= 0x20 && !known_.test(c)) {
      known_.set(c);
      dirty_ = true;
    }
  }
}

void GuiLayer::rebuildAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  // The old fonts go first, since they point into ranges_, which is refilled below.
  io.Fonts->Clear();
  ImFontGlyphRangesBuilder builder;
  for (std::size_t c = 0; c < kCodePoints; ++c)
    if (known_.test(c)) builder.AddChar(static_cast<ImWchar>(c));
  ranges_->clear();
  builder.BuildRanges(ranges_.get());
  ImFont* font = nullptr;
  std::error_code ec;
  // After one failure the flag stays set, so later rebuilds go straight to the built-in font and
  // do not log again. The error code overload keeps exists from throwing.
  if (!fontFileMissing_ && std::filesystem::exists(fontPath_, ec)) {
    ImFontConfig config;
    config.FontNo = 0;
    config.OversampleH = 1;
    config.OversampleV = 1;
    font = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), kFontPixels, &config, ranges_->Data);
  }
  if (!font) {
    if (!fontFileMissing_) logWarning("window: font " + fontPath_ + " cannot be read; texts show ASCII only");
    fontFileMissing_ = true;
    ImFontConfig config;
    config.SizePixels = kFontPixels;
    io.Fonts->AddFontDefault(&config);
  }
  io.Fonts->Build();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  ++atlasBuilds_;
  dirty_ = false;
}

void GuiLayer::beginFrame(int width, int height, float deltaSeconds) {
  ImGui::SetCurrentContext(context_);
  // A frame that was begun but not rendered is closed here, before the rebuild, because ImGui
  // locks the atlas while a frame is open.
  if (inFrame_) ImGui::EndFrame();
  if (dirty_) rebuildAtlas();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui needs a positive time step, so zero or less becomes a sixtieth of a second.
  io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  inFrame_ = true;
}

ImDrawList* GuiLayer::drawList() const {
  ImGui::SetCurrentContext(context_);
  return ImGui::GetBackgroundDrawList();
}

void GuiLayer::render() {
  if (!inFrame_) return;
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  inFrame_ = false;
}

const ImFont* GuiLayer::font() const {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  return io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
}

unsigned GuiLayer::fontTexture() const {
  ImGui::SetCurrentContext(context_);
  // The backend keeps the GL texture name in ImGui's texture id, so it is cast back to a number.
  return static_cast<unsigned>(reinterpret_cast<std::intptr_t>(ImGui::GetIO().Fonts->TexID));
}

}  // namespace eng
