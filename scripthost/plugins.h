// The ".tpq" plug-ins of a document: found in one folder, loaded in the fixed order of the
// kernel and runtime plug-ins (pellun, odrel, fasmor, vistal, retiva, granel), then the others in
// sorted file-name order,
// each entered through InitJsInterface(IKernelCommon*, IKernelIndividual*). The set owns the
// libraries and their per-plug-in records; unload only after the engine has stopped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"
#include "tovrix/kernel_common.h"

typedef int (*InitJsInterfaceFn)(IKernelCommon*, IKernelIndividual*);

class CPluginSet {
public:
    struct Plugin {
        std::string m_strPath;
        tovrix::DynamicLibrary m_lib;
        IKernelIndividual m_individual;
    };

    CPluginSet() = default;
    ~CPluginSet() { UnloadAll(); }
    CPluginSet(const CPluginSet&) = delete;
    CPluginSet& operator=(const CPluginSet&) = delete;

    // Loads every "*.tpq" file of the folder. A library that fails to load, lacks the entry or
    // whose entry returns 0 (or throws) is unloaded again, and the records it appended are
    // removed. Problems are reported through `report`. Returns the number kept loaded.
    int LoadFolder(const std::string& folder, IKernelCommon* common,
                   const std::function<void(const std::string&)>& report);
    // Puts the kernel back to its load state (dlclose may leave a library loaded); call after
    // the engine has stopped, before UnloadAll.
    void ResetAll();
    void UnloadAll();
    const std::vector<std::unique_ptr<Plugin>>& Plugins() const { return m_plugins; }
    // Points every kept plug-in's record at the document's current result set.
    void SetResultSet(UniRst::CVarSet* set) {
        m_pVarSet = set;
        for (auto& p : m_plugins) p->m_individual.m_pVarSet = set;
    }

private:
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    UniRst::CVarSet* m_pVarSet = nullptr;  // given to each plug-in's individual record
};
