/*
 * Builds the image scheme's not-found answer, which the page is told not to cache.
 */
#include "ddragon/ddimg_scheme.hpp"

namespace tarnwick {

ImageAnswer image_not_found() { return {404, {{"Cache-Control", "no-store"}}, {}}; }

}  // namespace tarnwick
