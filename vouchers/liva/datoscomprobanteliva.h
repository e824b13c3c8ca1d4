#pragma once
// The data side of the VAT-book voucher entry: the header being entered or edited, the work
// tables of the connection that hold its VAT rows, other taxes and lines until it is saved, the
// sums and totals over them, and the save that copies everything into the stored tables as one
// unit of work. The screen shows and drives it; tests drive it directly, on any connection.
//
// Work tables (temporary, private to the connection): CompTasasIVATMP, CompOTTMP, CompDetTMP,
// each with the columns of its stored table plus Id_Trabajo, the work row's own key. A stored
// child keeps its key there; a child added here has a NULL key until it is saved.

#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Connection;
}

// The modes of the entry screen.
enum class TModoLIva : quint8 { Consulta = 1, Edicion = 2, Alta = 3 };

// The questions the amount actions ask; the screen binds the real dialogs, tests script them.
// Each returns false when the user cancelled.
struct TDialogosLIva
{
    // A number with two decimals ("Indique Neto Gravado", "Importe de IVA"): in with the
    // proposal, out with the answer.
    std::function<bool(const QString &titulo, TImporte &valor)> PedirImporte;
    std::function<bool(const QString &titulo, quint8 &idTasa)> SeleccionarTasaIVA;
    std::function<bool(TROtrosTributos &ot)> PedirPercepcion;
    std::function<bool(TROtrosTributos &ot)> PedirConceptoNoGravado;
    std::function<bool(TRCompDetalle &renglon)> EditarRenglon;
};

// The header field a refused check wants the focus on.
enum class TCampoLIva : quint8 {
    Ninguno,
    FechaLibroIVA,
    CUIT,
    Nombre,
    Direccion,
    SubTotal,
    Total,
    Numero
};

// The child tables of the screen's grids.
enum class TTablaLIva : quint8 { Tasas, Percepciones, Conceptos, Renglones };

// One live child row as the grids and the delete actions see it.
struct TFilaLIva
{
    qint64 IdFila = 0; // the work row's key (Id_Trabajo), or the stored key in consultation
    qint64 IdGuardado = 0; // the stored key; 0 for a row added here
    quint8 IdTasaIVA = 0;
    quint8 IdTributo = 0;
    quint8 IdProvincia = 0;
    QString Texto; // the rate's description, the concept or the article code
    QString Descripcion; // lines
    TImporte Porc;
    TImporte Base;
    TImporte NoGravado;
    TImporte Importe;
    TImporte Cantidad;
    TImporte Precio;
};

class TDatosComprobanteLIva
{
public:
    // nullptr: the main data module's connection at each use.
    explicit TDatosComprobanteLIva(platform::Connection *conexion = nullptr)
        : m_con(conexion)
    { }

    TRComprobante Cab; // the header's edit buffer
    bool Asistente = true; // "Activa Asistente"
    bool Modificado = false; // the header's amounts changed since it was loaded
    TDialogosLIva Dialogos;

    platform::Connection *Conexion() const;

    // ---- Work tables ----
    // Builds the three work tables: empty for a new voucher, or with the live stored rows of
    // voucher `id` for an edit. Consulta does nothing.
    void CrearTablasTrabajo(TModoLIva modo, qint32 id);

    struct TSumaIVA
    {
        TImporte Base;
        TImporte IVA;
    };
    // Sums of the live work rows, each cut to 2 decimals; 0 when none.
    TSumaIVA SumarTasasIVATrabajo() const;
    // Perceptions (or non-taxed concepts) of one tax type, or of all with 0.
    TImporte SumarPercepcionesTrabajo(quint8 idTributo) const;
    TImporte SumarConceptosNoGravadosTrabajo(quint8 idTributo) const;
    int ContarTasasIVATrabajo() const;
    bool TieneTasaIVATrabajo(quint8 idTasa) const;
    bool TienePercepcionTrabajo(quint8 idTributo, quint8 idProvincia) const;

    // Adds one VAT row. Rates 1 to 3 carry no VAT; any other gets the rate's percentage of the
    // base, not rounded, and with `preguntar` the user may change that amount ("Importe de IVA");
    // false when cancelled or refused.
    bool AgregarTasaIVA(
        quint8 idTasa, bool preguntar, const TImporte &base, const TImporte &noGravado);
    // False with "Error al grabar Otros Tributos del Comprobante." when the server refused it.
    bool InsertarOtroTributoTrabajo(const TROtrosTributos &ot);
    // False with "Error al grabar Detalle del Comprobante." when the server refused it.
    bool InsertarRenglonTrabajo(const TRCompDetalle &d);
    // Rewrites the work row `idTrabajo` from the record. A line not yet stored (IdVenta 0) is
    // refused with "Parametro debe tener cargo el campo Id".
    bool ActualizarRenglonTrabajo(qint64 idTrabajo, const TRCompDetalle &d);
    // The work line as a record (false when there is none).
    bool CargarRenglonTrabajo(qint64 idTrabajo, TRCompDetalle &d) const;
    // Sets a work row's state to 22.
    void EliminarTasaIVATrabajo(qint64 idTrabajo);
    void EliminarOtroTributoTrabajo(qint64 idTrabajo);
    void EliminarRenglonTrabajo(qint64 idTrabajo);

    // The live rows of a work table in the order they were added (idComprobante 0), or the live
    // stored rows of that voucher.
    QList<TFilaLIva> Filas(TTablaLIva tabla, qint32 idComprobante = 0) const;

    // ---- Amounts ----
    // A B type without a live VAT row gets its net from the total (cut to 2 decimals) and a
    // rate-5 row over it; then net, not-taxed net, VAT and total are rebuilt from SubTotal and
    // the work rows.
    void CalcularTotales();
    // With the assistant: a missing total (letters B, C, E) or subtotal (any other type) is told
    // and fails; otherwise CalcularTotales. Without it: true, nothing computed.
    bool ValidarYCalcular();
    // The perception sums of the header (gross income, income tax, VAT) and its internal taxes
    // (the live non-taxed concepts of tax type 1).
    void ActualizarSumasOtrosTributos();

    // What a new VAT rate may still tax: SubTotal less the bases already given, or nothing
    // (std::nullopt) when that is under half a unit.
    std::optional<TImporte> RemanenteGravable() const;

    // ---- Actions of the amount tabs (they ask through Dialogos) ----
    bool NuevaTasaIVA();
    void EliminarTasaIVA(qint64 idTrabajo);
    bool NuevaPercepcion() { return NuevoOtroTributo(false); }
    void EliminarPercepcion(qint64 idTrabajo) { EliminarOtroTributo(false, idTrabajo); }
    bool NuevoConceptoNoGravado() { return NuevoOtroTributo(true); }
    void EliminarConceptoNoGravado(qint64 idTrabajo) { EliminarOtroTributo(true, idTrabajo); }
    bool NuevoRenglon();
    bool EditarRenglon(qint64 idTrabajo);
    void EliminarRenglon(qint64 idTrabajo);

    // ---- Save ----
    // The checks of a save, each told as it fails: the VAT-book date in the active period; CUIT,
    // name and address for type 28 and the A types; a total; a number.
    bool VerificarGrabacion(TCampoLIva &campo) const;
    // Stores the header (inserted when `nuevo`, with the current entity and branch; else
    // rewritten) and copies the three work tables into the stored tables, all as one unit of
    // work: either everything is stored or nothing is. On success a new header's
    // Cab.IdComprobante is its own insert's id. A failure is told and gives false.
    bool Grabar(bool nuevo);
    // The same without the checks and without telling, on this object's connection; throws
    // platform::DatabaseError on a refused statement (nothing stored).
    bool GrabarEnUnidad(bool nuevo);

    // Where the last refused computation wants the focus.
    TCampoLIva CampoFoco = TCampoLIva::Ninguno;

private:
    TImporte PorcentajeTasa(quint8 idTasa) const;
    bool NuevoOtroTributo(bool concepto);
    void EliminarOtroTributo(bool concepto, qint64 idTrabajo);
    // The three copies of a save, inside its unit of work.
    void CopiarTablasTrabajo(qint32 id);

    platform::Connection *m_con;
};

// Type 13, 16, 19, 27, 32 or 35: the B invoices, debit and credit notes, sales and purchases.
bool EsTipoVentaB(quint8 tipo);
