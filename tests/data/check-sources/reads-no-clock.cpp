// None of this reads the real time (say time (nullptr) in a comment, or "time(0)" in a text).
// clang-format off
/* A block comment may say
   gettimeofday() or std::chrono::steady_clock too. */
struct Record {
    int64_t time() const { return m_time; }
    int64_t m_time = 0;
};
int64_t uses(const Record& rec, const Record* p) {
    const char* text = "clock_gettime(CLOCK_REALTIME)";
    char quote = '(';
    int64_t runtime (0);
    return rec.time() + p->time() + runtime + text[0] + quote;
}
