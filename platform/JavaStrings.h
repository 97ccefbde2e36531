#pragma once
// Strings across JNI.  Java's are UTF-16 and the engine's UTF-8; JNI's own "UTF" functions use a
// modified UTF-8 that differs for characters outside the basic plane, so the conversion is done
// here.  Malformed input becomes U+FFFD rather than being passed on.
#include <jni.h>

#include <string>

namespace native {

std::u16string toUtf16(const std::string& utf8);
std::string toUtf8(const std::u16string& utf16);

// "" for a null reference.
std::string fromJava(JNIEnv* env, jstring s);
// A new local reference (null when the VM is out of memory).
jstring toJava(JNIEnv* env, const std::string& s);

} // namespace native
