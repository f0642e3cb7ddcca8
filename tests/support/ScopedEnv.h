#pragma once

#include <cstdlib>
#include <string>

namespace qdg::test {

// An environment variable set for a test's lifetime, then put back as it was.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* was = std::getenv(name);
        had_ = was != nullptr;
        if (had_) saved_ = was;
        ::setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv() {
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string saved_;
};

} // namespace qdg::test
