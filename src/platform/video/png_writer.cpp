#include "platform/video/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zv {
namespace {

// The file opened for writing only when it is a regular file or a new one: a symbolic link is
// not followed, and a FIFO or a device under the name is refused instead of written to (the
// open does not wait on a FIFO).
FILE* OpenForWriting(const std::filesystem::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot create " + path.string() + ": " +
            (errno == ELOOP    ? std::string("it is a symbolic link")
             : errno == ENXIO ? std::string("it is a FIFO or a device")
                              : std::string(std::strerror(errno)));
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    error = "cannot create " + path.string() + ": it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  // The reader's own file whatever the umask: owner may read and write it.
  if ((st.st_mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR)) ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = "cannot create " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
  }
  return file;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(OpenForWriting(path, error), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = "out of memory";
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  errno = 0;
  if (setjmp(png_jmpbuf(png))) {
    const int reason = errno;
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path.string() + ": " + (reason != 0 ? std::strerror(reason) : "the picture could not be encoded");
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zv
