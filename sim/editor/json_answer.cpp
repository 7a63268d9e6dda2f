/*
 * Wraps a JSON body as an API response, replacing invalid UTF-8 instead of throwing; refusals
 * carry their words under "error".
 */
#include "sim/editor/json_answer.h"

ApiResponse JsonResponse(unsigned status, const nlohmann::json& body) {
  return {status, "application/json; charset=utf-8",
          body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

ApiResponse ErrorResponse(unsigned status, const std::string& words) {
  return JsonResponse(status, {{"error", words}});
}
