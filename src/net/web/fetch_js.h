#pragma once

// The fetch functions of the page's JavaScript half (lumenta_web.js) that the fetch client
// calls: a POST started with the client's pointer and the request's id, and its cancelling.
// The page answers through lumenta_on_http_done. Only the fetch client includes this header.

extern "C" {
void lumenta_web_http_post(void* client, double id, const char* url, const char* headers_json,
                           const char* body, double timeout_ms, double max_bytes);
void lumenta_web_http_cancel(double id);
}
