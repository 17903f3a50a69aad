// A file descriptor owned: closed when it goes out of scope.
#pragma once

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

}  // namespace comprobar
