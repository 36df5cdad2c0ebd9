#pragma once

#include <map>
#include <string>

#include "engine/render/painter.h"
#include "engine/web/canvas_text_engine.h"

namespace lumenta {

// Paints a draw list onto the page's canvas with its 2D context: rectangles (rounded, filled
// and outlined), polylines with round caps, pictures and sprite frames (decoded by the browser
// before the first frame), texts as the text engine laid them out, clips and alpha. The
// canvas has as many pixels as the screen (its density included), so all of it is sharp.
class CanvasPainter final : public Painter {
  public:
    // REQUIRES: `text` outlives the painter.
    explicit CanvasPainter(CanvasTextEngine& text) : text_(&text) {}

    void paint(const DrawList& list) override;

  private:
    void image(const DrawImage& img);
    void text(const DrawText& text);
    int image_id(const std::string& file);

    CanvasTextEngine* text_;
    std::map<std::string, int> image_ids_;
};

}  // namespace lumenta
