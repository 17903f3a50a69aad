// A file descriptor owned: closed when it goes out of scope.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace comprobar {

/// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& otro) noexcept {
        if (this != &otro) {
            cerrar();
            fd_ = std::exchange(otro.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { cerrar(); }
    int fd() const { return fd_; }
    void cerrar() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

/// `fd` owned, moved above the three standard numbers (close on exec, like every descriptor
/// of ours), so that no dup2 in a child lands on it even when comprobar was started with one
/// of them closed; not open when it cannot be.
inline Descriptor arriba(int fd) {
    if (fd < 0 || fd > 2) {
        return Descriptor(fd);
    }
    const Descriptor original(fd);
    return Descriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
}

}  // namespace comprobar
