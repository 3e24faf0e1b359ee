/*
 * Holds the fixed bilingual texts and picks one by entry number and host language. The language is
 * read from the host record at each lookup, so nothing is cached here and a changed setting shows
 * in the next text fetched. The returned pointers refer to string literals, which callers must
 * neither free nor modify.
 */
#include "kernel/core/message_table.h"

#include "kernel/core/state.h"
#include "tovrix/kernel_common.h"

// A row's position is its number in MessageEntry, so a row inserted or moved here must be matched
// there; the assertion in the header checks only the last number against the size. Both texts of a
// row are used with the same arguments, so their conversions must agree in type and order: row 35
// takes an int and then a double in either language. Rows 23 to 29 and 39 end in a tab instead of
// a line break. A row left out would still compile and leave null pointers at the end of the
// table.
const char* const MessageTable[Message_Table_Size][2] = {
    /*  0 */ {"System memory: %d MB，available memory: %d MB\r\n",
              "本计算机的系统内存为：%d MB，可用内存为：%d MB\r\n"},
    /*  1 */
    {"CPU core number: %d \r\nThe number of parallel computing threads has been set to the CPU core "
     "number.\r\n\r\n\r\n",
     "本计算机的CPU核心数为：%d 个\r\n已将计算核心的并行计算线程数设置为CPU核心数\r\n\r\n\r\n"},
    /*  2 */ {"SolidElem", "固体单元"},
    /*  3 */ {"FSElem", "裂隙渗流单元"},
    /*  4 */ {"RigidFace", "刚性面"},
    /*  5 */ {"Bar", "杆件"},
    /*  6 */ {"LinkElem", "连接键单元"},
    /*  7 */ {"FractureFlag", "破裂标记"},
    /*  8 */ {"Particle", "颗粒"},
    /*  9 */ {"Total Nodes: %d,Total Elements: %d", "本模型含有总节点：%d,总块体：%d"},
    /* 10 */ {"Total particle elements: %d", "本模型含有颗粒单元：%d"},
    /* 11 */ {"Total bar elements: %d", "本模型含有杆件单元：%d"},
    /* 12 */ {"Total triangular elements: %d", "本模型含有三角形单元：%d"},
    /* 13 */ {"Total quadrilateral elements: %d", "本模型含有四边形单元：%d"},
    /* 14 */ {"Total tetrahedral elements: %d", "本模型含有四面体单元：%d"},
    /* 15 */ {"Total wedge elements: %d", "本模型含有三棱柱单元：%d"},
    /* 16 */ {"Total pyramid elements: %d", "本模型含有金字塔单元：%d"},
    /* 17 */ {"Total hexahedral elements: %d", "本模型含有六面体单元：%d"},
    /* 18 */ {"Elements is loaded successfully from Tovrix platform.", "从Tovrix平台成功读入网格信息."},
    /* 19 */
    {"Initializing element information, please wait........\r\n", "单元信息初始化开始，请等待……\r\n"},
    /* 20 */ {"Element information is initialized successfully.\r\n", "单元信息初始化完毕.\r\n"},
    /* 21 */
    {"Initializing interface information, please wait........\r\n", "接触面信息初始化开始，请等待……\r\n"},
    /* 22 */ {"Interface information is initialized successfully.\r\n", "接触面信息初始化完毕.\r\n"},
    /* 23 */ {"UnbalRatio of Solid = %e\t", "固体不平衡率 = %e\t"},
    /* 24 */ {"UnbalRatio of PoreSeepage = %e\t", "孔隙渗流不平衡率 = %e\t"},
    /* 25 */ {"UnbalRatio of HeatConduction = %e\t", "热传导不平衡率 = %e\t"},
    /* 26 */ {"UnbalRatio of FracSeepage = %e\t", "裂隙渗流不平衡率 = %e\t"},
    /* 27 */ {"UnbalRatio of Bar = %e\t", "杆件不平衡率 = %e\t"},
    /* 28 */ {"UnbalRatio of Particle = %e\t", "颗粒不平衡率 = %e\t"},
    /* 29 */ {"Iter = %d\tTime = %e\t", "时步 = %d\t时间 = %e\t"},
    /* 30 */ {"Solution done, time cost %15.6e sec\r\n", "本次求解结束，求解耗时为 %15.6e 秒\r\n"},
    /* 31 */
    {"Out of convergence. Please check time step, material property, et al.\r\n",
     "计算发散，请检查时步、材料参数等设置!\r\n"},
    /* 32 */ {"%d bar elements are generated.\r\n", "%d根杆件单元创建成功!\r\n"},
    /* 33 */ {"%d rigid face elements are generated.\r\n", "%d个刚性面单元创建成功!\r\n"},
    /* 34 */ {"%d fracture seepage elements are generated.\r\n", "%d个裂隙渗流单元创建成功!\r\n"},
    /* 35 */
    {"%d particles are generated, and the area in 2D or volume in 3D are %5.5e.\r\n",
     "%d个颗粒创建成功, 颗粒2D面积 | 3D体积为%5.5e.\r\n"},
    /* 36 */
    {"Particles generated from elements successfully.Particle file with name \"ParticleFromBlock.dat\" is "
     "created in current folder. Please close the program and re-import it or just do the calculation "
     "directly!\r\n",
     "从块体中创建颗粒完毕!\r\n在当前文件夹下产生\"ParticleFromBlock.dat\"颗粒文件!"
     "\r\n请关闭程序后重新导入计算!\r\n或者直接进行计算!"},
    /* 37 */
    {"The minimal cell length for contact detection had been reset to %5.5e based on the system memory.\r\n",
     "用于接触检索的最小格子尺寸已根据系统内存重置为 %5.5e !\r\n"},
    /* 38 */ {"ShockWave", "冲击波"},
    /* 39 */ {"UnbalRatio of shock wave = %e\t", "空气冲击波不平衡率 = %e\t"},
};

// The result is used directly as the second index of MessageTable, so it must stay 0 or 1 whatever
// the host record holds.
int Kernel_Language() {
    // The pointer is tested first because texts may be requested before a host is bound; English
    // is then the answer.
    return (Host_Common && Host_Common->m_iLanguage == tovrix::LANG_CHINESE) ? 1 : 0;
}

const char* Kernel_Text(int entry) {
    // Valid entries are 0 to 39; -1 and 40 both take this exit, so the caller gets a readable
    // string and never a null pointer from a bad number.
    if (entry < 0 || entry >= Message_Table_Size) return "";
    return MessageTable[entry][Kernel_Language()];
}
