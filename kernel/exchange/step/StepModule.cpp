// The STEP and STL translators, built as a module the kernel loads on first use.

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <TopoDS_Shape.hxx>

#include "kernel/exchange/StepModule.h"

namespace {

morvo::step::WriteOutcome writeStep(const TopoDS_Shape& shape, const char* path) {
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs, Standard_True) != IFSelect_RetDone)
        return morvo::step::WriteOutcome::transferFailed;
    if (writer.Write(path) != IFSelect_RetDone) return morvo::step::WriteOutcome::writeFailed;
    return morvo::step::WriteOutcome::written;
}

bool writeStl(const TopoDS_Shape& meshed, const char* path) {
    StlAPI_Writer writer;
    writer.ASCIIMode() = Standard_False;
    return writer.Write(meshed, path);
}

bool readStep(const char* name, std::istream& stream, TopoDS_Shape* shape) {
    STEPControl_Reader reader;
    if (reader.ReadStream(name, stream) != IFSelect_RetDone) return false;
    reader.TransferRoots();
    *shape = reader.OneShape();
    return true;
}

constexpr morvo::step::Table kTable{morvo::step::kTableVersion, writeStep, writeStl, readStep};

}  // namespace

extern "C" __attribute__((visibility("default"))) const morvo::step::Table* morvoStepModuleTable() {
    return &kTable;
}
