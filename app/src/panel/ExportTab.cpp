#include "ExportTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/MeshFileExport.h>

#include <algorithm>
#include <string>
#include <vector>

namespace trefoil::panel {

namespace {

// The export tab's choices; the file name follows the mesh and the format until it is typed.
struct ExportChoice {
    int mesh = 1; // the middle and right knot
    int format = 0;
    // The name, NUL-terminated, in a buffer that grows with what is typed: a path is taken
    // whole, however long, and the system says whether it can be written.
    std::vector<char> fileName = std::vector<char>(64, '\0');
    bool nameTyped = false;
    std::string result;
};
ExportChoice exportChoice;

void defaultExportName(ExportChoice& c) {
    const std::string name =
        std::string(EXPORT_MESH_NAMES[c.mesh]) + EXPORT_FORMAT_EXTENSIONS[c.format];
    c.fileName.assign(name.begin(), name.end());
    c.fileName.resize(std::max<std::size_t>(c.fileName.size() + 1, 64), '\0');
}

// ImGui asks for a larger buffer as the text outgrows the one it was given.
int growName(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* name = static_cast<std::vector<char>*>(data->UserData);
        name->resize(static_cast<std::size_t>(data->BufSize));
        data->Buf = name->data();
    }
    return 0;
}

} // namespace

void exportTab() {
    ExportChoice& c = exportChoice;
    if (!c.nameTyped) {
        defaultExportName(c);
    }
    if (!beginTable("export", 1)) {
        return;
    }
    singleRow("mesh", nullptr, [&] {
        ImGui::Combo("##mesh", &c.mesh, "left knot\0middle and right knot\0torus\0");
    });
    singleRow("format", "OBJ text, binary PLY, binary STL or glTF binary (GLB).",
              [&] { ImGui::Combo("##format", &c.format, "OBJ\0PLY\0STL\0GLB\0"); });
    singleRow("file", "Relative to the folder the program runs in. Replaced whole if it exists.",
              [&] {
                  if (ImGui::InputText("##file", c.fileName.data(), c.fileName.size(),
                                       ImGuiInputTextFlags_CallbackResize, growName, &c.fileName)) {
                      c.nameTyped = true;
                  }
              });
    ImGui::EndTable();
    if (ImGui::Button("Export")) {
        c.result = exportMesh(static_cast<ExportMesh>(c.mesh), static_cast<MeshFormat>(c.format),
                              c.fileName.data());
    }
    ImGui::TextWrapped("%s", c.result.c_str());
}

} // namespace trefoil::panel
