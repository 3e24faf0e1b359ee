// The command ids of the main window's menus and toolbars, each named once. An id is also the
// string id of the command's menu text, prompt and tip (gui_strings), the QAction's object name
// ("cmd<id>") and the entry stored in the toolbar layouts, so the numbers never change.
#pragma once

namespace cmd {

enum Id : int {
    Customize = 126,  // View > Toolbars > Customize...
    Windows = 131,    // View > Windows...
    LookFirst = 210,  // the application looks, 210-218
    LookLast = 218,

    ImportExecData = 32771,
    ImportResult = 32772,
    ImportPatranMesh = 32773,
    ImportAnsysMesh = 32774,
    ImportGidData = 32775,
    ImportGidMesh = 32776,
    ImportGmshMesh = 32777,
    ExportExecData = 32778,
    ExportResult = 32779,
    ExportPatranMesh = 32780,
    ExportPatranResults = 32781,
    ExportGidMesh = 32782,
    NodalInfo = 32783,
    ElemInfo = 32784,
    Section = 32785,
    UndoSection = 32786,
    ImageResolution = 32787,
    ModelVisibility = 32788,
    InfoButton = 32789,
    PauseContinue = 32790,
    JumpNext = 32791,
    CancelTask = 32792,
    Options = 32793,
    CalcControl = 32794,
    ResultVideo = 32795,
    Screenshot = 32796,
    Plugins = 32797,
    DynamicHelp = 32798,
    HelpContents = 32799,
    HelpSearch = 32800,
    HelpButton = 32801,
    Language = 32802,
    ExportGidResults = 32803,
    SelectNodes = 32807,
    SelectFaces = 32808,
    SelectElems = 32809,
    RunScript = 32811,
    NewScript = 32814,
    ImportParticles = 32817,
    ResetLayout = 32826,
    PluginFirst = 32827,  // the Plugins popup's entries are numbered from here
    StepBack = 32848,
    StepBox = 32849,
    StepNext = 32850,

    FileNew = 57600,
    FileOpen = 57601,
    FileClose = 57602,
    FileSave = 57603,
    FileSaveAs = 57604,
    PrintSetup = 57606,
    Print = 57607,
    PrintPreview = 57609,
    RecentFiles = 57616,
    About = 57664,
    Exit = 57665,
    HelpIndex = 57666,
    HelpTopics = 57667,
    ContextHelp = 57669,
    Help = 57670,
    NextPane = 57680,
    PrevPane = 57681,
    StatusBar = 59393,
};

}  // namespace cmd
