#pragma once
// Layout files: the one loaded layout (FormularioFrm), the questions asked of it, the forms.ini
// look-ups, the resolution of letter, label and tax-agency layouts, and the in-place conversion
// of the two older record versions.

#include "printing/formulariofrm.h"

#include <QString>

// The layout loaded last (zeroed by every load).
extern TRFormularioFrm FormularioFrm;
// The forms.ini that the look-ups read; a resolution sets it to a full path.
extern QString NomArchFormsINI;

// State of the last resolution: whether it loaded its layout, the rows per page of the voucher
// layout loaded last, and the layout file chosen last.
extern bool FormularioCargado;
extern quint16 RenglonesFormulario;
extern QString ArchivoFormulario;

// Loads the file into FormularioFrm. A missing file, a short one or one that is not a "V21"
// layout is reported and gives false with FormularioFrm zeroed; a short one is then converted
// from "V1" to "V2" when it is one. The file name is matched without regard to case.
bool CargarFormularioFrm(const QString &archivo);

// Whether one of the 512 text fields of the loaded layout is exactly that name.
bool FormularioUsaVariable(const QString &nombre);
bool FormularioUsaNotaComprobante();
bool FormularioUsaFechaVto();

// "Frm" + n of [Formularios] in the folder's forms.ini (empty when absent); returns n.
int GetFormularioNumerado(const QString &carpeta, QString &nombre, int n);

// The layout file named in NomArchFormsINI: the value in lower case with ".frm" appended, empty
// when absent. A value that is not a bare file name (a folder separator or "..") is refused and
// reads as absent. The result tells whether that name exists in the current folder (unused).
bool GetFormINI(int tipoPapel, const QString &nombreTipoComprobante, QString &archivo);
bool GetFormCarta(int n, QString &archivo);
bool GetFormEtiqueta(int n, QString &archivo);
bool GetFormAFIP(const QString &clave, QString &archivo);

// Resolve the layout in the default layout folder and load it (FormularioCargado,
// ArchivoFormulario).
bool AbrirFormularioCarta(int n);
bool AbrirFormularioEtiqueta(int n);
bool AbrirFormularioAFIP(int codigoFormulario);

// Converts one file in place; true when it was converted. The new file replaces the old one only
// once it has been written whole.
bool ConvertirFrmV1aV2(const QString &archivo);
bool ConvertirFrmV2aV21(const QString &archivo);
// Both conversions on every layout of a folder; the number of files converted by either.
int ConvertirFormulariosCarpeta(const QString &carpeta);
// Every layout of the default folder and of the layout folders of the current entity's points
// of sale; the number of files converted.
int ConvertirFormulariosFrm();

// The existing file of that folder whose name matches without regard to case; the path as given
// when none does.
QString UbicarArchivoSinMayusculas(const QString &archivo);
