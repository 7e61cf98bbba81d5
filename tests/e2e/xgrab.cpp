// xgrab WINDOW-ID FILE.png: saves what the X server shows of a window, as a user would see it,
// so a test can tell the window's own picture from the program's screenshot of its screen.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// The window's size comes first, since XGetImage may only be asked for a rectangle inside it. The
// pixels are then unpacked to RGB bytes and handed to libpng.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xgrab WINDOW-ID FILE.png\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xgrab: cannot open the display\n");
    return 1;
  }
  // Base 0 takes the ID in decimal or, with a 0x prefix, in hexadecimal.
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "xgrab: no window %s\n", argv[1]);
    return 1;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "xgrab: the window's pixels cannot be read\n");
    return 1;
  }
  // Stretches one colour field to 0..255. The loop moves the mask down to bit 0 and counts the
  // shift: 0xF800 gives shift 11 and mask 31, so a field of 16 becomes 16 * 255 / 31 = 131. A zero
  // mask yields 0 instead of a division by zero.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return static_cast<png_byte>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
  };
  std::vector<png_byte> rgb(static_cast<std::size_t>(image->width) * image->height * 3);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      png_byte* out = &rgb[(static_cast<std::size_t>(y) * image->width + x) * 3];
      out[0] = channel(p, image->red_mask), out[1] = channel(p, image->green_mask), out[2] = channel(p, image->blue_mask);
    }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image->width);
  png.height = static_cast<png_uint_32>(image->height);
  png.format = PNG_FORMAT_RGB;
  // Row stride 0 tells libpng that rows are packed, as rgb is: width * 3 bytes each.
  const bool written = png_image_write_to_file(&png, argv[2], 0, rgb.data(), 0, nullptr);
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!written) {
    std::fprintf(stderr, "xgrab: %s: %s\n", argv[2], png.message);
    return 1;
  }
  return 0;
}
