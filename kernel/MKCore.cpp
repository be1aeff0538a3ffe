#include "kernel/MKInternal.h"

#include <cmath>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <gp_XYZ.hxx>

namespace morvo {

void kernelInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The headless modes print their verdicts on standard output; the
        // library's own reports (transfer statistics and the like) must not mix in.
        Message::DefaultMessenger()->ChangePrinters().Clear();
    });
}

std::string failureMessage(const Standard_Failure& failure) {
    const char* message = failure.GetMessageString();
    if (message == nullptr || *message == '\0') return "unknown";
    return message;
}

void setFailure(KernelError* error, int code, std::string_view prefix, const Standard_Failure& failure) {
    if (error) *error = kernelError(code, std::string(prefix) + failureMessage(failure));
}

MKPlaneFrame frameFromPlane(const MKPlane& plane) {
    // gp_Dir divides by the length (a length of exactly 1 leaves the value as
    // it is) and raises the kernel's zero-norm failure for a zero vector.
    const gp_Dir n(plane.normalX, plane.normalY, plane.normalZ);
    const gp_Dir u(plane.uX, plane.uY, plane.uZ);
    const gp_XYZ cross = n.XYZ().Crossed(u.XYZ());
    const gp_Dir v(cross.X(), cross.Y(), cross.Z());
    MKPlaneFrame frame;
    frame.origin = MKVec3{plane.originX, plane.originY, plane.originZ};
    frame.normal = toVec3(n.XYZ());
    frame.u = toVec3(u.XYZ());
    frame.v = toVec3(v.XYZ());
    return frame;
}

}  // namespace morvo
