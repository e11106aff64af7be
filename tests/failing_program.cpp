// The program's own way of ending on an error, through its real start-up and event paths:
//   failing_program definition   a window whose definition names a handler its class lacks
//                                is created at start-up;
//   failing_program handler      the main window's handler of its appearing fails once the
//                                program runs.
// Either way the program must end with status 1 and the error, alone, in one line on its error
// stream (tests/expect-failure.cmake checks).

#include "FailingOnShow.h"
#include "MissingHandler.h"

using namespace Platform;

namespace {

template <class T> void StartUpWith(TApplication& Application) {
    Application.Initialize();
    T* Form = nullptr;
    Application.CreateForm(Form);
}

} // namespace

int main(int Count, char** Arguments) {
    const std::string_view Case = Count > 1 ? Arguments[1] : "";
    if (Case == "definition")
        return TApplication::RunProgram(StartUpWith<TMissingHandler>);
    if (Case == "handler")
        return TApplication::RunProgram(StartUpWith<TFailingOnShow>);
    return 2;
}
