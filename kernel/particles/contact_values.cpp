/*
 * Range checks for the particle numbers and component indices, both counted from 1, that reach the
 * values by name. A number in range passes in silence; one out of range shows a message box and
 * gives false, so the caller has only to stop.
 */
#include "kernel/particles/contact_values.h"

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "platform/numbers.h"

bool Particle_Number_In(int32_t particle) {
    // The test against 1 comes first, so the cast never meets a negative number; an empty store
    // refuses every number.
    if (particle >= 1 && static_cast<std::size_t>(particle) <= Balls.size()) return true;
    // English names the number given and the count; the Chinese text is the one it always was.
    Kernel_MessageBox(
        tovrix::FormatC(Kernel_Tr("Error! The particle number %d is larger than the number of "
                                  "particles (%zu) or smaller than 1! Please check!",
                                  "错误! 当前颗粒序号超出了颗粒总数或当前的颗粒序号小于1! 请检查!"),
                        particle, Balls.size()));
    return false;
}

bool Value_Component_In(const char* name, int32_t component, int count) {
    if (component >= 1 && component <= count) return true;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                                "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                      name, count, component));
    return false;
}
