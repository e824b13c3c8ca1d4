#pragma once
// The draft of the voucher being edited turned into the voucher store's records: the header
// record with its amounts and signs, one line record per draft line, and the number of the
// stored voucher written back into the draft. Every routine works on the edit it is given and
// does nothing (or answers false, 0, an empty list) while that edit holds no draft.

#include "foundation/importe.h"
#include "vouchers/registroscomprobantes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>

class TEdicionComprobante;
namespace platform {
class Field;
class Query;
}

// Fills the header record from the draft. A new voucher (the screen is not editing) starts from
// a cleared record prepared for the draft's type and the screen's company, without a number:
// the save takes it when it stores the voucher. With numerar the number is taken here from the
// numerator instead (the draft's heartbeat paused meanwhile), and the result is the numbering's.
// Editing: the record is completed in place and the result is true. Credit notes get negative
// amounts (SignoNotaCredito); a sale or purchase of total 0 is stored paid. False, silently,
// when the draft is gone (the save checks it first and tells the user).
bool ArmarComprobanteDesdeTmp(TEdicionComprobante &ed, TRComprobante &comp, bool numerar = false);
// The draft header takes the stored voucher's point of sale, number, date, due date and
// responsible (an empty responsible keeps the draft's); posted.
void ActualizarNumeroTmp(TEdicionComprobante &ed, const TRComprobante &comp);
// Those columns of the draft's header with the voucher's values.
QList<std::pair<QString, QVariant>> DatosNumeroTmp(const TRComprobante &comp);
// The screen's header row as the save's unit left it (its number, the voucher it became): from
// the save's single read of the draft and what the unit wrote, read again outside one.
void ReleerNumeroTmp(TEdicionComprobante &ed, const TRComprobante &comp);
// One line record per draft line, in line order: every line the draft holds (the screen allows
// 512), never cut at 128. Empty without lines.
QVector<TRCompDetalle> ArmarRenglonesDesdeTmp(TEdicionComprobante &ed, const TRComprobante &comp);
// The sum of Importe of the draft's other-tax rows of that tax (1 internal taxes, 2 gross-income
// perceptions, 3 VAT perceptions, 4 income-tax perceptions).
TImporte GetImporteOtroTributoTmp(TEdicionComprobante &ed, int idTributo);
// Some draft line carries an article.
bool TmpTieneArticulos(TEdicionComprobante &ed);
// For a credit-note type (sales or purchase) the amount as a negative magnitude (a positive
// amount turns negative, the rest stays); for any other type the amount as it is.
TImporte SignoNotaCredito(const TImporte &importe, const TRComprobante &comp);

namespace detail {
// The edit when it holds an open draft; null otherwise.
TEdicionComprobante *EdicionConBorrador(TEdicionComprobante &ed);
// The draft's header row as the server holds it, after the screen's pending edits are posted.
// Inside a TLecturaUnicaBorrador the row comes with what the save would otherwise ask the server
// for one value at a time (columns ...Leido/Leida: the server's time, the local currency's value,
// the country's name, whether a line has an article, the other taxes summed by tax and the rows of
// other taxes, lots, series and vehicles), and every call gets that same read.
std::shared_ptr<platform::Query> LeerCabeceraTmp(const TEdicionComprobante &f);
// The draft's lines as read: a cursor over them whose fields are the lines' own columns.
class TRenglonesLeidos
{
public:
    explicit TRenglonesLeidos(std::shared_ptr<platform::Query> q);
    bool isEmpty() const { return m_filas == 0; }
    int recordCount() const { return m_filas; }
    void first();
    void next();
    bool eof() const;
    // The line's column; throws platform::DatabaseError when the lines have none of that name.
    const platform::Field &fieldByName(const QString &nombre) const;

private:
    std::shared_ptr<platform::Query> m_q;
    int m_filas = 0;
};
// The draft's lines in line order with their article's base article (IdArtBaseArticulo); inside a
// TLecturaUnicaBorrador every call gets the same read, made with the header's.
std::shared_ptr<TRenglonesLeidos> LeerRenglonesTmp(const TEdicionComprobante &f);
// Inside a TLecturaUnicaBorrador: the save wrote into the draft's lines after they were read, and
// the next LeerRenglonesTmp reads them again.
void RenglonesTmpCambiados();

// A write into the draft (one statement) and what binds its values: sent in the same round trip
// as the statements that follow it.
struct TEscrituraBorrador
{
    QStringList sql;
    std::function<void(platform::Query &)> valores;
};
// Both writes, in that order, as one (their values' names must not clash but for equal values).
TEscrituraBorrador UnirEscrituras(TEscrituraBorrador primera, TEscrituraBorrador segunda);
// Inside a TLecturaUnicaBorrador whose draft is not read yet: the write goes to the server just
// before that read, in its round trip (true). False otherwise: the caller writes it itself.
bool EscribirAntesDeLeer(qint64 idCompTmp, TEscrituraBorrador escritura);

// While one lives (the save), the draft's header and lines are read once, on first use: open it
// after the save's own writes into the draft (stock flags, deposits) and before its unit of work,
// whose table locks the first read could not cross.
class TLecturaUnicaBorrador
{
public:
    TLecturaUnicaBorrador();
    ~TLecturaUnicaBorrador();
    TLecturaUnicaBorrador(const TLecturaUnicaBorrador &) = delete;
    TLecturaUnicaBorrador &operator=(const TLecturaUnicaBorrador &) = delete;
    // The read header of that draft inside one; null otherwise or before the first read.
    static const platform::Query *Cabecera(qint64 idCompTmp);
    // That read came from the edit's memory (the draft's rows on the server were never
    // written), and its lines; null as Cabecera.
    static bool DeMemoria(qint64 idCompTmp);
    static TRenglonesLeidos *Renglones(qint64 idCompTmp);
    static bool Abierta();
};
} // namespace detail
