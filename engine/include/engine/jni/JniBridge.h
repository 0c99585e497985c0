// The bridge to the Java side on the JDK's JNI: method look-up, calls, strings, natives.
#pragma once

#include <jni.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What a parameter or a result of a looked-up method is, from its signature.
enum class JniKind { Void, Int, Boolean, String, Object, Other };

// A method found by class path, name and exact signature. The class is a global reference kept
// by the bridge for the life of the process.
struct JniMethod {
    jclass classRef = nullptr;
    jmethodID id = nullptr;
    bool isStatic = false;
    std::string classPath, name, signature;
    std::vector<JniKind> params;
    JniKind result = JniKind::Void;

    bool valid() const { return id != nullptr; }
    explicit operator bool() const { return valid(); }
};

// Owns a global reference; copies take another.
class JniObject {
public:
    JniObject() = default;
    // Takes a new global reference to `object` (any kind of reference).
    explicit JniObject(jobject object);
    JniObject(const JniObject& other);
    JniObject(JniObject&& other) noexcept : m_ref(other.m_ref) { other.m_ref = nullptr; }
    JniObject& operator=(JniObject other) noexcept {
        std::swap(m_ref, other.m_ref);
        return *this;
    }
    ~JniObject();

    jobject get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    jobject m_ref = nullptr;
};

// An argument: int, bool, text (passed as a java.lang.String) or an object reference.
class JniArg {
public:
    JniArg(int v) : m_kind(JniKind::Int), m_int(v) {}                           // NOLINT: implicit
    JniArg(bool v) : m_kind(JniKind::Boolean), m_bool(v) {}                     // NOLINT
    JniArg(const std::string& v) : m_kind(JniKind::String), m_text(v) {}        // NOLINT
    JniArg(const char* v) : m_kind(JniKind::String), m_text(v ? v : "") {}      // NOLINT
    JniArg(jobject v) : m_kind(JniKind::Object), m_object(v) {}                 // NOLINT
    JniArg(const JniObject& v) : m_kind(JniKind::Object), m_object(v.get()) {}  // NOLINT
    JniArg(std::nullptr_t) : m_kind(JniKind::Object) {}                         // NOLINT

    JniKind kind() const { return m_kind; }
    int intValue() const { return m_int; }
    bool boolValue() const { return m_bool; }
    const std::string& text() const { return m_text; }
    jobject object() const { return m_object; }

private:
    JniKind m_kind;
    int m_int = 0;
    bool m_bool = false;
    std::string m_text;
    jobject m_object = nullptr;
};

// The arguments of one call, a braced list or a vector, seen in place: nothing is copied, so a
// small call builds none on the heap.
class JniArgs {
public:
    JniArgs() = default;
    JniArgs(std::initializer_list<JniArg> list)  // NOLINT: implicit
        : m_data(std::data(list)), m_size(list.size()) {}
    JniArgs(const std::vector<JniArg>& args)  // NOLINT: implicit
        : m_data(args.data()), m_size(args.size()) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const JniArg& operator[](std::size_t i) const { return m_data[i]; }
    const JniArg* begin() const { return m_data; }
    const JniArg* end() const { return m_data + m_size; }

private:
    const JniArg* m_data = nullptr;
    std::size_t m_size = 0;
};

struct JniNative {
    std::string name;
    std::string signature;
};

// All calls are static and may come from any thread; each attaches its thread when needed.
// With no JVM every look-up fails and every call returns its default.
class JniBridge {
public:
    // On a device: the VM handed to JNI_OnLoad.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Off device: creates the process's one JVM (invocation API) with `options`, plus -Xrs and a
    // hook that sends the VM's own output to engine::log. A VM made once stays for the life of
    // the process; later calls give true without changing it.
    static bool bootDesktopVm(const std::vector<std::string>& options);
    static bool hasVm();
    // The calling thread's JNIEnv, attaching the thread if needed; null without a VM.
    static JNIEnv* env();

    // The class loader asked when FindClass fails (a thread the VM did not start sees only the
    // system classes). JNI_OnLoad caches the context class loader; platform code may set the
    // activity's.
    static void cacheClassLoader(jobject loader);

    // False, with a log line, when the class, the method or the exact signature is not there.
    static bool findStatic(JniMethod& out, const std::string& classPath, const std::string& name,
                           const std::string& signature);
    static bool findMethod(JniMethod& out, const std::string& classPath, const std::string& name,
                           const std::string& signature);

    // `instance` is null for a static method. Arguments must match the signature; a mismatch,
    // a missing VM or a Java exception (logged and cleared) gives the default: 0, false, "", null.
    static void callVoid(const JniMethod& m, jobject instance, const JniArgs& args = {});
    static int callInt(const JniMethod& m, jobject instance, const JniArgs& args = {});
    static bool callBoolean(const JniMethod& m, jobject instance, const JniArgs& args = {});
    static std::string callString(const JniMethod& m, jobject instance, const JniArgs& args = {});
    static JniObject callObject(const JniMethod& m, jobject instance, const JniArgs& args = {});

    // Text both ways through UTF-16, so characters outside the basic plane and NULs survive.
    // A local reference; null without a VM.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toString(JNIEnv* env, jstring s);

    // Registers natives of `classPath` from the process's exports, found by their JNI names.
    // A missing export fails the whole binding, named in the log; nothing is registered then.
    static bool bindNatives(const std::string& classPath, const std::vector<JniNative>& natives);
    // The exported symbol JNI looks up for a native method: the short form, or with the
    // argument signature for overloads.
    static std::string nativeSymbolName(const std::string& classPath, const std::string& name,
                                        const std::string& signature = "");

    // Lines the VM wrote through the output hook that are warnings; tests run with -Xcheck:jni
    // and fail when this grows.
    static std::size_t vmWarningCount();

    // Tests: while hidden, the bridge behaves as if there were no VM.
    static void setVmHidden(bool hidden);
};

}  // namespace engine
