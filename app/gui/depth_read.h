// The depth of one pixel of a framebuffer (the model view's), resolved first when the
// framebuffer is multisampled (as the buffer itself reports). With the context current; 1 (the
// far plane) when it cannot be read.
#pragma once

float ReadDepth(unsigned framebuffer, int x, int y);
