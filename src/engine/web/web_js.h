#pragma once

// The functions of the browser half (lumenta_web.js) that the C++ half of the web backend
// calls. Strings are UTF-8 and NUL-terminated; colours are 0-255 channels and an alpha 0-1.
// Only the web backend includes this header.

extern "C" {
void lumenta_web_setup(void* backend);
void lumenta_web_run();
int lumenta_web_canvas_size(int which);
// Fixes the canvas at `w` x `h` pixels.
void lumenta_web_set_size(int w, int h);
// JSON text made with malloc; the caller frees it.
char* lumenta_web_config();
int lumenta_web_dark_mode();
int lumenta_web_online();
double lumenta_web_now();

void lumenta_web_begin(int r, int g, int b);
void lumenta_web_rect(float x, float y, float w, float h, float radius, int fr, int fg, int fb,
                      float fa, float stroke_width, int sr, int sg, int sb, float sa);
void lumenta_web_line(const float* points, int count, float width, int r, int g, int b, float a,
                      int round_caps);
int lumenta_web_image_id(const char* path);
void lumenta_web_image(int id, float sx, float sy, float sw, float sh, float x, float y, float w,
                       float h, int r, int g, int b, float a);
double lumenta_web_measure(const char* font, int px, int bold, const char* text);
void lumenta_web_text(const char* font, int px, int bold, const char* text, float x, float y,
                      float ascent, float sx, float sy, int r, int g, int b, float a);
void lumenta_web_push_clip(float x, float y, float w, float h);
void lumenta_web_pop_clip();
int lumenta_web_shot(const char* name);
// The page's hidden text field over the game's field being edited (pixels), or away.
void lumenta_web_text_input(int editing, float x, float y, float w, float h);

int lumenta_web_sound_load(const char* path);
void lumenta_web_sound_play(int id);

// The stored value made with malloc (the caller frees it), or null.
char* lumenta_web_storage_get(const char* key);
int lumenta_web_storage_set(const char* key, const char* value);
}
