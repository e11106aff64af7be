// The toolkit's side of the application, a window and a control, made and freed: written once,
// compiled into each toolkit's library, whose Native.h gives the three types.

#include "Native.h"

namespace Platform {

TNativeOf<TApplicationNative> Backend::NewApplication() {
    return TNativeOf<TApplicationNative>(new TApplicationNative);
}

TNativeOf<TFormNative> Backend::NewForm() {
    return TNativeOf<TFormNative>(new TFormNative);
}

TNativeOf<TControlNative> Backend::NewControl() {
    return TNativeOf<TControlNative>(new TControlNative);
}

void TFreeNative::operator()(TApplicationNative* Native) const {
    delete Native;
}

void TFreeNative::operator()(TFormNative* Native) const {
    delete Native;
}

void TFreeNative::operator()(TControlNative* Native) const {
    delete Native;
}

} // namespace Platform
