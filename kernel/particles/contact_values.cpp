#include "kernel/particles/contact_values.h"

#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "platform/numbers.h"

bool Value_Component_In(const char* name, int32_t component, int count) {
    if (component >= 1 && component <= count) return true;
    Kernel_MessageBox(tovrix::FormatC(Kernel_Tr("Error! The ID of %s can only be 1 to %d, now it is %d!",
                                                "错误! %s对应的ID号只能为1至%d，现在为%d!"),
                                      name, count, component));
    return false;
}
