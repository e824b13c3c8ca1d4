/*
 * Turns a Zelkor order file into order vouchers of the program. ImportarPedidosZelkor() reads the
 * text line by line and groups the lines by order number, noting in each order the lines that
 * could not be read. GenerarPedidosZelkor() then takes the orders one at a time: it skips those
 * already in ZelkorPedidos, has armarPedido() build the voucher, and stores it together with its
 * Zelkor number in one unit. A refused order does not stop the others, but a line whose order
 * cannot be told stops the file before anything is created. ImportarArchivoPedidosZelkor() is the
 * entry with the user: it asks for the file and removes it only after a complete result.
 */
#include "integrations/zelkor/pedidoszelkor.h"

#include "articles/articulos.h"
#include "articles/precios/preciosarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/valoresenteros.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "platform/db/query.h"
#include "platform/textfile.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/numeracion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <memory>
#include <type_traits>

namespace {

// Most lines an order may have. armarPedido() checks it before filling the line array, which it
// indexes by the position of each line.
constexpr int kMaxRenglones = 128;

// CSV fields: "," separates, a field may be enclosed in double quotes ("" is one quote inside).
bool separar(const QString &linea, QStringList &campos)
{
    campos.clear();
    QString actual;
    bool entreComillas = false, fueCitado = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (entreComillas) {
            if (c == u'"') {
                // Looks one character ahead to tell a doubled quote from the closing one; the
                // extra step of i keeps the second quote of the pair from being read again.
                if (i + 1 < linea.size() && linea.at(i + 1) == u'"') {
                    actual += u'"';
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                actual += c;
            }
        } else if (c == u',') {
            campos << (fueCitado ? actual : actual.trimmed());
            actual.clear();
            fueCitado = false;
        } else if (c == u'"' && actual.trimmed().isEmpty() && !fueCitado) {
            actual.clear();
            entreComillas = fueCitado = true;
        } else if (fueCitado) {
            if (!c.isSpace())
                return false; // text after the closing quote
        } else {
            actual += c;
        }
    }
    // The line ended inside quotes, so where its fields end cannot be told.
    if (entreComillas)
        return false;
    // The last field has no comma after it and is added here; a line ending in a comma thus yields
    // a final empty field.
    campos << (fueCitado ? actual : actual.trimmed());
    return true;
}

bool decimal(const QString &texto, TImporte &valor)
{
    // An empty field counts as zero and not as an error.
    if (texto.isEmpty()) {
        valor = {};
        return true;
    }
    // Only "." is accepted as the decimal separator, with up to 11 digits before it and 9 after:
    // "-12.50" passes, "12,50", "1.", ".5" and "+3" do not. Checking the form first means
    // DesdeTexto() only gets text of this shape.
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,11}(\\.[0-9]{1,9})?$"));
    if (!forma.match(texto).hasMatch())
        return false;
    valor = TImporte::DesdeTexto(texto);
    return true;
}

template <typename Entero> bool leerEntero(const QString &texto, Entero &valor)
{
    // "0.0" is taken as zero too, although any other number with decimals, even "1.0", is refused
    // as a whole number.
    if (texto.isEmpty() || texto == QLatin1String("0.0")) {
        valor = 0;
        return true;
    }
    // Nine digits at most, so the largest value, 999999999, also fits in a 32-bit member and the
    // conversion below cannot cut it.
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!forma.match(texto).hasMatch())
        return false;
    valor = Entero(texto.toLongLong());
    return true;
}

qint64 idEntidad()
{
    return GetIdEntidad();
}

bool yaImportado(qint64 nro)
{
    // The order number is looked up within the current entity, so the same number may exist in
    // another one.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante FROM ZelkorPedidos"),
        QStringLiteral("WHERE (Id_Entidad = :entidad) AND (NroPedido = :nro)") });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad());
    q->paramByName(QStringLiteral("nro")).setValue(nro);
    q->open();
    return !q->isEmpty();
}

// The voucher of one order; false, with the reason, when it cannot be made.
bool armarPedido(const TPedidoZelkor &p, TRComprobante &comp, TARCompDetalle &lineas,
    qint32 &idVendedor, QString &motivo)
{
    // One unreadable line refuses the whole order, so that a voucher is never made with lines
    // missing. This comes first because the customer and seller of such an order may not have been
    // read.
    if (!p.Rechazos.isEmpty()) {
        motivo = p.Rechazos.join(QStringLiteral("; "));
        return false;
    }
    if (p.Lineas.size() > kMaxRenglones) {
        motivo = QStringLiteral("tiene %1 renglones (a lo sumo %2)")
                     .arg(p.Lineas.size())
                     .arg(kMaxRenglones);
        return false;
    }
    TREmpresa cliente, vendedor;
    // The code has to exist and also belong to a company of class C; a company of any other class
    // is reported as a customer that does not exist.
    if (!CargarEmpresa(EmpOrdXCodigo, p.FvCli, cliente) || cliente.Clase != u'C') {
        motivo = QStringLiteral("el cliente %1 no existe").arg(p.FvCli);
        return false;
    }
    if (!CargarEmpresa(EmpOrdXCodigo, p.FvVend, vendedor)) {
        motivo = QStringLiteral("el vendedor %1 no existe").arg(p.FvVend);
        return false;
    }
    comp = TRComprobante();
    // The voucher is emptied, then takes the customer's data, and only afterwards the type and the
    // seller, so those two stand whatever the customer's data brought.
    CargarEmpresaEnComprobante(cliente, comp);
    comp.TipoComprobante = TipoCmp::NotaPedido;
    comp.IdVendedor = vendedor.IdEmpresa;
    comp.CodigoVendedor = vendedor.Codigo;
    idVendedor = vendedor.IdEmpresa;
    // Clears every line of the array first, so that positions beyond those of this order hold
    // nothing.
    LimpiarArrayRenglones(lineas);
    for (qsizetype i = 0; i < p.Lineas.size(); ++i) {
        const TLineaPedidoZelkor &l = p.Lineas.at(i);
        TRArticulo art;
        // A single unknown article refuses the order. The caller then discards the voucher and
        // lines filled so far, and nothing has been stored yet.
        if (!CargarArticulo(ArtOrdXCodigo, l.FvArt, art)) {
            motivo = QStringLiteral("el artículo %1 no existe").arg(l.FvArt);
            return false;
        }
        TRCompDetalle &r = lineas[size_t(i)];
        InicializarRenglon(comp, r);
        r.IdArticulo = qint32(art.IdArticulo);
        r.CodigoArticulo = l.FvArt;
        r.CodigoArticuloExtenso = art.CodigoExtenso;
        r.DescripcionArticulo = art.Descripcion;
        r.Paquetes = l.FvCant;
        // An article without a pack size is sold by the unit: a pack is one unit.
        const TImporte porPaquete = art.CantidadXPaquete.EsCero()
            ? TImporte::DesdeTexto(QStringLiteral("1"))
            : art.CantidadXPaquete;
        // The file counts packs and the voucher needs units too: 3 packs of an article with 12 per
        // pack give 36, and with no pack size they give 3. Halves round away from zero.
        r.Cantidad = l.FvCant.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero);
        r.Descuento = l.FvDescu;
        // The price is the program's own for the customer's price type, not the one that came in
        // the file; a text that is not an amount leaves the default TImporte.
        r.Precio = TImporte::Parse(GetPrecioArticuloTipo(art.IdArticulo, cliente.TipoPrecio))
                       .value_or(TImporte());
        r.Observacion = l.FvComentarioFac.left(40);
    }
    return true;
}

} // namespace

bool LeerLineaPedidoZelkor(const QString &linea, TLineaPedidoZelkor &l, QString &motivo)
{
    QStringList c;
    if (!separar(linea, c)) {
        motivo = QStringLiteral("comillas sin cerrar");
        return false;
    }
    // Fewer than twelve fields refuse the line; any beyond the twelfth are ignored.
    if (c.size() < 12) {
        motivo = QStringLiteral("tiene %1 campos de 12").arg(c.size());
        return false;
    }
    // Starts from an empty record, so nothing remains of an earlier use. When a field is refused,
    // those after it keep their initial values.
    l = TLineaPedidoZelkor();
    const auto fallo = [&](const char *campo, const QString &valor) {
        motivo = QStringLiteral("%1 \"%2\" no es un número").arg(QLatin1String(campo), valor);
        return false;
    };
    // A number field, an amount or a whole number as its member is; false, with the reason, when
    // its text is not one.
    const auto numero = [&](int i, const char *campo, auto &valor) {
        // The member's type picks the reader at compile time: TImporte members accept decimals,
        // the others only whole numbers. The reason names the field and quotes its text.
        bool ok = false;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(valor)>, TImporte>)
            ok = decimal(c[i], valor);
        else
            ok = leerEntero(c[i], valor);
        return ok || fallo(campo, c[i]);
    };
    if (!numero(0, "FvPed", l.FvPed))
        return false;
    // Catches an empty order number as well, which leerEntero() has read as 0.
    if (l.FvPed <= 0)
        return fallo("FvPed", c[0]);
    l.FvCli = c[1].left(20);
    l.FvArt = c[2].left(20);
    // Reading stops at the first field that fails, so the reason speaks of that one alone.
    if (!numero(3, "FvCant", l.FvCant) || !numero(4, "FvVend", l.FvVend)
        || !numero(5, "FvPrecioU", l.FvPrecioU) || !numero(6, "FvZ", l.FvZ)
        || !numero(7, "FvDescu", l.FvDescu) || !numero(8, "FvLista", l.FvLista)
        || !numero(9, "FvDeposito", l.FvDeposito))
        return false;
    l.FvObservaciones = c[10].left(20);
    l.FvComentarioFac = c[11];
    return true;
}

bool ImportarPedidosZelkor(const QString &archivo, QVector<TPedidoZelkor> &pedidos, QString &error)
{
    pedidos.clear();
    bool ok = false;
    const QStringList lineas = platform::readTextLines(archivo, &ok);
    if (!ok) {
        error = QStringLiteral("No se pudo leer el archivo ") + archivo;
        return false;
    }
    // Position in pedidos by order number. The lines of an order may be scattered through the
    // file, and the orders keep the sequence in which they first appear. Positions are stored and
    // not pointers, since append() may move the elements.
    QHash<qint64, qsizetype> indice;
    for (qsizetype n = 0; n < lineas.size(); ++n) {
        const QString &texto = lineas.at(n);
        if (texto.trimmed().isEmpty())
            continue;
        TLineaPedidoZelkor l;
        QString motivo;
        const bool leida = LeerLineaPedidoZelkor(texto, l, motivo);
        if (!leida) {
            // A line that cannot be read refuses its order, when its number can be told.
            QStringList c;
            qint64 nro = 0;
            // The line is split again only to recover its number. One with too few fields or a bad
            // quantity can still name its order, while one with broken quotes cannot, and then the
            // whole file is refused, as any of its orders might be the one left incomplete.
            if (!separar(texto, c) || c.isEmpty() || !leerEntero(c[0], nro) || nro <= 0) {
                error = QStringLiteral("La línea %1 no se puede leer: %2").arg(n + 1).arg(motivo);
                return false;
            }
            l.FvPed = nro;
        }
        auto it = indice.find(l.FvPed);
        // The customer and the seller come from the first line of the order; later lines only add
        // articles and comments. The seller's code is built from seller and zone: seller 12 in
        // zone 3 gives "V12.3".
        if (it == indice.end()) {
            TPedidoZelkor p;
            p.FvPed = l.FvPed;
            p.FvCli = l.FvCli;
            p.FvVend = QStringLiteral("V%1.%2").arg(l.FvVend).arg(l.FvZ);
            it = indice.insert(l.FvPed, pedidos.size());
            pedidos.append(p);
        }
        TPedidoZelkor &p = pedidos[*it];
        if (!leida) {
            // The order stays in the list with the reason, so that it is reported as refused
            // instead of vanishing. Lines are counted from 1, blank ones included, to match what a
            // text editor shows.
            p.Rechazos << QStringLiteral("línea %1: %2").arg(n + 1).arg(motivo);
            continue;
        }
        p.Lineas.append(l);
        // Comments of the lines are joined one under another in file order, and the result is cut
        // to 200 characters after each addition, so what comes later is what gets lost.
        if (!l.FvComentarioFac.trimmed().isEmpty())
            p.FvComentarioFac = (p.FvComentarioFac.isEmpty()
                    ? l.FvComentarioFac
                    : p.FvComentarioFac + QStringLiteral("\r\n") + l.FvComentarioFac)
                                    .left(200);
    }
    return true;
}

QString TResultadoPedidosZelkor::Texto() const
{
    QStringList t;
    t << QStringLiteral("Pedidos creados : %1").arg(Creados.size());
    for (const QString &c : Creados)
        t << QStringLiteral("  ") + c;
    // Sections without orders are left out, except for the count of created ones, which is shown
    // even when it is 0.
    if (!YaImportados.isEmpty())
        t << QStringLiteral("Pedidos ya importados antes : ")
                + YaImportados.join(QStringLiteral(", "));
    if (!Rechazados.isEmpty()) {
        t << QStringLiteral("Pedidos no creados :");
        for (const QString &r : Rechazados)
            t << QStringLiteral("  ") + r;
    }
    return t.join(u'\n');
}

TResultadoPedidosZelkor GenerarPedidosZelkor(const QString &archivo, TProgresoTrabajo *progreso)
{
    TResultadoPedidosZelkor r;
    QVector<TPedidoZelkor> pedidos;
    QString error;
    if (!ImportarPedidosZelkor(archivo, pedidos, error)) {
        // The reason for the file goes among the refused orders, so the caller has one place to
        // look for whatever went wrong.
        r.Rechazados << error;
        return r;
    }
    TProgresoElegido avance(progreso);
    // The orders share one heartbeat and what their drafts read once.
    TLoteFacturacionDirecta lote;
    avance->Iniciar(QStringLiteral("Importación de Pedidos Zelkor"), int(pedidos.size()), false);
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        const TPedidoZelkor &p = pedidos.at(i);
        const QString nro = QString::number(p.FvPed);
        avance->Paso(int(i), QStringLiteral("Pedido ") + nro);
        // Spares the work of building a voucher for an order stored earlier. It is what lets the
        // same file be imported again after a partial result: only the orders still lacking a
        // voucher are made.
        if (yaImportado(p.FvPed)) {
            r.YaImportados << nro;
            continue;
        }
        // New objects for each order, so nothing of the one before can pass into this voucher.
        auto comp = std::make_unique<TRComprobante>();
        auto lineas = std::make_unique<TARCompDetalle>();
        qint32 idVendedor = 0;
        QString motivo;
        if (!armarPedido(p, *comp, *lineas, idVendedor, motivo)) {
            r.Rechazados << nro + QStringLiteral(": ") + motivo;
            continue;
        }
        // In the voucher's unit: its Zelkor number (unique: a second import of the order fails
        // and undoes it), the file's seller, pending with nothing delivered.
        const auto enUnidad = [&](const TRComprobante &c) {
            EjecutarEnUnidad({ QStringLiteral("INSERT INTO ZelkorPedidos (Id_Entidad, NroPedido, "
                                              "Id_Comprobante) VALUES (:entidad, :nro, :id)") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("entidad")).setAsInteger(c.IdEntidad);
                    q.paramByName(QStringLiteral("nro")).setValue(p.FvPed);
                    q.paramByName(QStringLiteral("id")).setAsInteger(c.IdComprobante);
                });
            EjecutarEnUnidad(
                { QStringLiteral("UPDATE Facturas SET Estado = 5, Id_Vendedor = :vend, "
                                 "CodigoVendedor = :codvend"),
                    QStringLiteral("WHERE (Id_Comprobante = :id)") },
                [&](platform::Query &q) {
                    // The seller is the one armarPedido() found by the file's code, written over
                    // whatever the saved voucher holds; the id comes from c, the voucher being
                    // stored.
                    q.paramByName(QStringLiteral("vend")).setAsInteger(idVendedor);
                    q.paramByName(QStringLiteral("codvend")).setAsString(comp->CodigoVendedor);
                    q.paramByName(QStringLiteral("id")).setAsInteger(c.IdComprobante);
                });
            // The same starting point cambiarEstado() restores on confirming: a line of 36 units
            // has 0 delivered and 36 pending.
            EjecutarEnUnidad({ QStringLiteral("UPDATE CompDetallesCalc SET Entregado = 0, "
                                              "Pendiente = Cantidad WHERE (Id_Comp = :id)") },
                ValoresEnteros({ { "id", c.IdComprobante } }));
            return true;
        };
        qint32 id = 0;
        const bool creado
            = FacturarComprobanteDirecto(TFacturador::TFNPedidoArticulosExpress, *comp, *lineas, id,
                p.FvComentarioFac, false, enUnidad, QStringLiteral("ZelkorPedidos WRITE"));
        // On failure the table is looked at once more to tell the two causes apart: an order now
        // found there counts as already imported, and any other as refused.
        if (creado)
            r.Creados << nro + QStringLiteral(" (") + GetNombreYNroComprobante(id) + u')';
        else if (yaImportado(p.FvPed))
            r.YaImportados << nro; // another workstation imported it meanwhile
        else
            r.Rechazados << nro + QStringLiteral(": no se pudo grabar el pedido");
    }
    avance->Terminar();
    return r;
}

void ImportarArchivoPedidosZelkor()
{
    const QString archivo
        = MsjAbrirArchivo(QStringLiteral("Seleccione un archivo de intercambio Zelkor"),
            QStringLiteral("Pedidos Zelkor (*.odb)"));
    // An empty name means no file was chosen, and nothing is done.
    if (archivo.isEmpty())
        return;
    const TResultadoPedidosZelkor r = GenerarPedidosZelkor(archivo);
    // The file is removed only when the result is complete. Otherwise it stays where it was and
    // can be imported again once the cause is solved; the orders already created are then listed
    // as imported before and not made twice.
    if (r.Completo()) {
        QFile::remove(archivo);
        MsjInformacion(r.Texto());
    } else {
        MsjError(r.Texto() + QStringLiteral("\nEl archivo queda en ") + archivo);
    }
}
