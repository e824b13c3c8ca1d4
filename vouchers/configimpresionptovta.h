#pragma once
// What the issuing and printing of a voucher read per point of sale and voucher type, in one
// place: the numerator row (next number, copies, note; NumeradoresComprobantes) and the
// workstation's settings of the point of sale (printer, preview, automatic PDF, layout and PDF
// folders), plus the paper type of the point-of-sale row.
//
// Keys are the whole point-of-sale id (qint32): point of sale 256 never reads point of sale 0.
// Printers are the system's (QPrinterInfo); the choice is stored by slot, as always, and also by
// name, and the name wins while that printer is still installed.
//
// Stable API for the print driver: LeerConfigImpresion, ImpresoraTipoCmp, ImpresorasDisponibles.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

struct TConfigImpresionComprobante
{
    qint32 IdPtoVta = 0;
    quint8 Tipo = 0;
    bool TieneNumerador = false; // false: the type has no numerator row at that point of sale
    qint64 ProximoNro = 0;
    int Copias = 0; // 0 to 8
    QString Nota; // printed on the voucher
    QString Impresora; // system printer name; empty when none is installed
    bool Previsualizar = true;
    bool GenerarPDF = false;
    QString CarpetaPDF; // with a final separator
    QString CarpetaFormularios; // layout folder of the point of sale
    int TipoPapel = 7; // "Frm" + n section of forms.ini
};

// Everything above for the point of sale and type. Without the main data module only the
// workstation settings are filled.
TConfigImpresionComprobante LeerConfigImpresion(qint32 idPtoVta, quint8 tipo);

// ---- Printers ---------------------------------------------------------------------------------

// The system's printer list (QPrinterInfo::availablePrinterNames), in its order.
QStringList ImpresorasDisponibles();
// Tests replace the list; returns the previous source (an empty function restores the system's).
std::function<QStringList()> FijarImpresorasDisponibles(std::function<QStringList()> fuente);

// The printer of the type at the point of sale: the stored name while it is installed; else the
// printer at the stored slot; a slot past the list is reset to 0 (and the first printer named).
// Empty when no printer is installed.
QString ImpresoraTipoCmp(qint32 idPtoVta, quint8 tipo);
// Stores a printer of the list (slot and name); false, storing nothing, for a name that is not
// installed.
bool SetImpresoraTipoCmp(qint32 idPtoVta, quint8 tipo, const QString &nombre);
// The same printer for every type of TiposImprimibles; false when the name is not installed.
bool SetImpresoraTodosLosTipos(qint32 idPtoVta, const QString &nombre);

// ---- Folders ----------------------------------------------------------------------------------

// Stores the PDF folder of the point of sale only when it exists and can be written; otherwise
// tells the user why and stores nothing. Stored with a final separator.
bool SetCarpetaPDFPtoVta(qint32 idPtoVta, const QString &carpeta);
// Stores the layout folder when it exists; otherwise tells the user and stores nothing.
bool SetCarpetaFormulariosPtoVta(qint32 idPtoVta, const QString &carpeta);
// The paper types named by the folder's forms.ini ("Frm" + n of [Formularios], n 0 to 255):
// pairs of (n, name) in order; empty without the file.
QList<QPair<int, QString>> TiposPapelCarpeta(const QString &carpeta);

// ---- Numerator rows ---------------------------------------------------------------------------

// Each writes only an existing row (a type without a numerator is never created here); false
// when there is no row or the write failed.
bool SetProximoNroNumerador(qint32 idPtoVta, quint8 tipo, qint64 proximoNro);
bool SetCopiasNumerador(qint32 idPtoVta, quint8 tipo, int copias);
bool SetNotaNumerador(qint32 idPtoVta, quint8 tipo, const QString &nota);
bool ExisteNumerador(qint32 idPtoVta, quint8 tipo);
