// Any bytes read as a lesson: refused with a message, or read into a lesson whose own text
// reads back into the same lesson. Nothing crashes, leaks or reads out of bounds.
#include <trefoilknots/app/Lesson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trefoil;
    LessonState lesson = startLesson();
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!readLesson(text, lesson, error)) {
        if (error.empty() || !(lesson == startLesson())) {
            std::abort(); // a refusal says why and changes nothing
        }
        return 0;
    }
    LessonState again = startLesson();
    if (!readLesson(lessonText(lesson), again, error) || !(again == lesson)) {
        std::abort();
    }
    return 0;
}
