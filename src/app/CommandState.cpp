/*
 * Derives every command's enabled state from CommandInputs in one pure function, so equal inputs
 * always give equal states.
 */
#include "app/CommandState.h"

CommandState ComputeCommandState(const CommandInputs &in)
{
    CommandState state;
    const bool idle = !in.busy;
    state.open = idle;
    state.recent = idle;
    state.colours = idle;
    state.calls = idle;
    state.refresh = idle && in.projectLoaded;
    // The reports need what reload needs, plus a ticked root and at least one node.
    state.text = state.refresh && in.rootChecked && in.nodeCount > 0;
    state.html = state.text;
    // Expand, collapse, jump and the back and forward steps stay usable while busy.
    state.expand = in.nodeCount > 1;
    state.compless = state.expand;
    state.jump = in.selectedIsCallNode;
    state.editor = idle && in.selectedHasSource;
    state.callGraph = idle && in.selectedIsProcedure;
    state.references = idle && in.referencesRead;
    state.csv = state.refresh;
    state.overview = state.refresh;
    state.back = in.canGoBack;
    state.forward = in.canGoForward;
    const ViewSwitches &s = in.switches;
    state.panels = {s.Const, s.Api, s.Type, s.Enum, s.Dim, s.Call, s.Rev};
    return state;
}
