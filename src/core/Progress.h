#pragma once

#include <cstdint>
#include <string>

namespace qdg {

// Progress of a long operation. The window, qdg-cli and tests each supply
// their own. Operations call SetPos at fixed steps and stop when Cancelled()
// turns true; SetPos(0) starts a new run and clears the cancel flag.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual void SetMax(std::int64_t max) = 0;
    virtual void SetInfo(const std::string& info) = 0;
    // `hideAtEnd`: the display closes once `pos` reaches the maximum.
    virtual void SetPos(std::int64_t pos, bool hideAtEnd = false) = 0;
    virtual std::int64_t GetPos() const = 0;
    virtual bool Cancelled() const = 0;
};

// Progress that shows nothing; Cancel() lets a caller or test stop the operation.
class TSilentProgress : public TProgress {
public:
    void SetMax(std::int64_t max) override { max_ = max; }
    void SetInfo(const std::string& info) override { info_ = info; }
    void SetPos(std::int64_t pos, bool /*hideAtEnd*/ = false) override {
        if (pos == 0) cancelled_ = false;
        pos_ = pos;
    }
    std::int64_t GetPos() const override { return pos_; }
    bool Cancelled() const override { return cancelled_; }

    void Cancel() { cancelled_ = true; }
    std::int64_t Max() const { return max_; }
    const std::string& Info() const { return info_; }

private:
    std::int64_t max_ = 0;
    std::int64_t pos_ = 0;
    std::string info_;
    bool cancelled_ = false;
};

} // namespace qdg
