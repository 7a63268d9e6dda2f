// A save in the base that reaches up for the editor's words and the renderer's files: the include
// check must name both; its includes within the base are allowed.
#include "sim/base/file_save.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/editor_words.h"
#include "sim/render/png_io.h"
