#include "engine/app/engine.h"

#include <cmath>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/draw_pass.h"

namespace lumenta {
namespace {

// FNV-1a over the bytes of plain values.
struct Hasher {
    std::uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        value(s.size());
    }
    void color(const Color& c) { value(c.r), value(c.g), value(c.b), value(c.a); }
};

void hash_node(const Node& n, Hasher& h) {
    h.value(n.kind());
    h.value(n.visible);
    if (!n.visible) return;
    h.value(n.x), h.value(n.y), h.value(n.alpha), h.value(n.scale_x), h.value(n.scale_y);
    h.value(n.anchor_x), h.value(n.anchor_y), h.value(n.stroke_width);
    h.color(n.fill), h.color(n.stroke);
    switch (n.kind()) {
        case NodeKind::kGroup: {
            const auto& g = static_cast<const Group&>(n);
            for (const auto& c : g.children()) hash_node(*c, h);
            h.value(g.children().size());
            h.value(g.clip.has_value());
            if (g.clip)
                h.value(g.clip->x), h.value(g.clip->y), h.value(g.clip->width),
                    h.value(g.clip->height);
            break;
        }
        case NodeKind::kRect: {
            const auto& r = static_cast<const Rectangle&>(n);
            h.value(r.size_w), h.value(r.size_h), h.value(r.corner_radius);
            break;
        }
        case NodeKind::kCircle:
            h.value(static_cast<const Circle&>(n).radius);
            break;
        case NodeKind::kLine:
            for (const Point& p : static_cast<const Line&>(n).points) h.value(p.x), h.value(p.y);
            break;
        case NodeKind::kImage: {
            const auto& i = static_cast<const Image&>(n);
            h.text(i.path), h.value(i.size_w), h.value(i.size_h);
            break;
        }
        case NodeKind::kSprite: {
            const auto& s = static_cast<const Sprite&>(n);
            h.value(s.sheet.get()), h.value(s.frame), h.value(s.size_w), h.value(s.size_h);
            break;
        }
        case NodeKind::kText: {
            const auto& t = static_cast<const Text&>(n);
            h.text(t.text()), h.text(t.style().font), h.value(t.style().size);
            h.value(t.style().wrap_width), h.value(t.style().align), h.value(t.style().bold);
            break;
        }
    }
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
double round2(float v) {
    return round2(static_cast<double>(v));
}

void dump_node(const Node& n, nlohmann::json& out) {
    if (!n.visible || n.alpha <= 0) return;
    const std::string* text =
        n.kind() == NodeKind::kText ? &static_cast<const Text&>(n).text() : nullptr;
    if (!n.id.empty() || (text != nullptr && !text->empty())) {
        const Rect b = n.content_bounds();
        nlohmann::json o = {{"kind", to_string(n.kind())},
                            {"id", n.id},
                            {"x", round2(b.x)},
                            {"y", round2(b.y)},
                            {"width", round2(b.width)},
                            {"height", round2(b.height)},
                            {"fill", to_hex(n.fill)}};
        o["text"] = text != nullptr ? *text : "";
        if (n.fill.a < 1) o["alpha"] = round2(n.fill.a);
        out.push_back(std::move(o));
    }
    if (n.kind() == NodeKind::kGroup) {
        for (const auto& c : static_cast<const Group&>(n).children()) dump_node(*c, out);
    }
}

// The topmost (last drawn) visible node for which `match` holds.
const Node* find_top(const Node& n, const std::function<bool(const Node&)>& match) {
    if (!n.visible || n.alpha <= 0) return nullptr;
    if (n.kind() == NodeKind::kGroup) {
        const auto& kids = static_cast<const Group&>(n).children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (const Node* hit = find_top(**it, match)) return hit;
        }
    }
    return match(n) ? &n : nullptr;
}

}  // namespace

const char* to_string(SystemEventType type) {
    switch (type) {
        case SystemEventType::kApplicationStart:
            return "applicationStart";
        case SystemEventType::kApplicationSuspend:
            return "applicationSuspend";
        case SystemEventType::kApplicationResume:
            return "applicationResume";
        case SystemEventType::kApplicationExit:
            return "applicationExit";
    }
    return "unknown";
}

Engine::Engine(EngineConfig config, Services services)
    : config_(std::move(config)),
      device_(&services.device),
      sound_(&services.sound),
      text_(&services.text),
      assets_(&services.assets),
      log_(&services.log),
      scheduler_(errors_),
      touches_(errors_),
      content_(ContentArea::for_screen(config_.pixel_width, config_.pixel_height,
                                       services.device.safe_top_pixels())),
      scenes_(scheduler_, errors_, stage_.scene_layer(), stage_.overlay_layer()) {
    text_->set_scale(content_.scale);
    assets_->set_use_2x(content_.uses_2x_images());
}

Engine::~Engine() = default;

void Engine::resize(int pixel_width, int pixel_height) {
    config_.pixel_width = pixel_width;
    config_.pixel_height = pixel_height;
    content_ = ContentArea::for_screen(pixel_width, pixel_height, device_->safe_top_pixels());
    text_->set_scale(content_.scale);
    assets_->set_use_2x(content_.uses_2x_images());
}

ScreenContext Engine::screen_context() {
    return {scenes_,  scheduler_,  *text_, *assets_, *sound_,
            content_, text_focus_, stage_, *device_};
}

void Engine::step(double now_ms) {
    // Finished work (network answers) is delivered between the steps of the clock.
    pump();
    while (!exit_requested_) {
        const auto due = scheduler_.next_due();
        if (!due || *due > now_ms) break;
        scheduler_.advance_to(*due);
        if (exit_requested_) return;
        pump();
    }
    if (!exit_requested_) scheduler_.advance_to(now_ms);
}

const DrawList& Engine::draw_list() {
    build_draw_list(stage_, content_, *assets_, draw_list_);
    return draw_list_;
}

bool Engine::draw_if_changed(Painter& painter, bool force) {
    const std::uint64_t fp = fingerprint();
    if (!force && painted_once_ && fp == painted_fingerprint_) return false;
    painter.paint(draw_list());
    painted_fingerprint_ = fp;
    painted_once_ = true;
    return true;
}

void Engine::set_waker(std::function<void()> waker) {
    const std::lock_guard lock(waker_mutex_);
    waker_ = std::move(waker);
}

void Engine::wake() {
    const std::lock_guard lock(waker_mutex_);
    if (waker_) waker_();
}

void Engine::touch(const TouchEvent& event) {
    // A touch that begins anywhere but on the field being edited ends the editing.
    if (event.phase == TouchPhase::kBegan && text_focus_.active() &&
        !text_focus_.target()->contains({event.x, event.y})) {
        errors_.run([&] { text_focus_.blur(); });
    }
    Group* modal = nullptr;
    if (scenes_.overlay_modal()) modal = scenes_.overlay()->view();
    touches_.dispatch(stage_.root(), event, modal, scenes_.transitioning());
}

bool Engine::key(const KeyEvent& event) {
    bool consumed = false;
    if (on_key_) errors_.run([&] { consumed = on_key_(event); });
    return consumed;
}

void Engine::system_event(const SystemEvent& event) {
    if (on_system_) errors_.run([&] { on_system_(event); });
}

void Engine::memory_warning(const MemoryWarning& warning) {
    if (on_memory_) errors_.run([&] { on_memory_(warning); });
}

void Engine::text_input(const std::string& utf8) {
    if (text_focus_.active()) {
        errors_.run([&] { text_focus_.insert_text(utf8); });
        return;
    }
    if (on_text_) errors_.run([&] { on_text_(utf8); });
}

bool Engine::edit_key(EditKey key, bool extend_selection) {
    bool done = false;
    errors_.run([&] { done = text_focus_.edit_key(key, extend_selection); });
    return done;
}

void Engine::pump() {
    for (auto& p : pumps_) errors_.run(p);
}

std::uint64_t Engine::fingerprint() const {
    Hasher h;
    h.color(stage_.background);
    h.value(content_.scale), h.value(content_.visible_width), h.value(content_.visible_height);
    hash_node(stage_.root(), h);
    return h.h;
}

nlohmann::json Engine::dump() const {
    nlohmann::json objects = nlohmann::json::array();
    dump_node(stage_.root(), objects);
    const Scene* overlay = scenes_.overlay();
    nlohmann::json out = {
        {"scene", scenes_.current_name()},
        {"overlay", overlay != nullptr ? nlohmann::json(scenes_.overlay_name()) : nlohmann::json()},
        {"content",
         {{"width", content_.width},
          {"height", content_.height},
          {"visibleWidth", round2(content_.visible_width)},
          {"visibleHeight", round2(content_.visible_height)},
          {"scale", round2(content_.scale)},
          {"safeTop", round2(content_.safe_top)}}},
        {"stage", to_hex(stage_.background)},
        {"time", scheduler_.now()},
        {"objects", std::move(objects)},
    };
    const Scene* current = scenes_.current();
    out["state"] = current != nullptr ? current->dump_state() : nlohmann::json::object();
    if (overlay != nullptr) out["overlayState"] = overlay->dump_state();
    return out;
}

const Node* Engine::find_by_id(const std::string& id) const {
    return find_top(stage_.root(), [&](const Node& n) { return n.id == id; });
}

const Node* Engine::find_by_text(const std::string& text) const {
    return find_top(stage_.root(), [&](const Node& n) {
        return n.kind() == NodeKind::kText && static_cast<const Text&>(n).text() == text;
    });
}

}  // namespace lumenta
