#pragma once
// Layouts of the tax-agency forms in the readable description format: a header that every one
// shares, and the proof of a checked CAE (form 781).

namespace impresion {

inline const char *const kCabeceraAFIP = R"(
pagina papel=9 ancho=794 alto=560 orientacion=vertical renglones=10 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=9 color=000000
figura top=10 left=10 alto=540 ancho=774 pluma=1 "Marco"
texto top=20 left=20 alto=16 negrita "NombreEmisor"
texto top=38 left=20 alto=16 "CuitEmisor"
)";

inline const char *const kConstanciaCAE = R"(
texto top=20 left=440 alto=20 tam=13 negrita "Constatación de CAE"
texto top=80 left=20 alto=16 "NombreCliente"
texto top=98 left=20 alto=16 "NroCUITCliente"
texto top=116 left=20 alto=16 "TipoComprobante"
texto top=116 left=200 alto=16 "NroCompYNroPtoVta"
texto top=134 left=20 alto=16 "FechaComprobante"
texto top=134 left=200 alto=16 "TotalComprobante"
texto top=152 left=20 alto=16 negrita "CAIE"
)";

} // namespace impresion
