#pragma once
// The debtor run: customers who bought projects with financing are sorted into a category of
// customers in good standing and one of debtors, by their overdue instalments (financed) or by
// the days since their last collection (any other payment condition).

#include "companies/empresa.h"

#include <QList>
#include <QString>
#include <functional>

// The six categories the user chooses; the last four only keep their companies out of the run.
struct TCategoriasMorosos
{
    quint16 Activos = 0;
    quint16 Morosos = 0;
    quint16 Cancelados = 0;
    quint16 DadosDeBaja = 0;
    quint16 Incobrables = 0;
    quint16 NoIntimar = 0;
};

struct TResultadoMorosos
{
    int Candidatos = 0;
    QList<qint64> Morosos; // in the order the run found them
    QList<qint64> Activos;
    // "CODIGO     - Nombre" lines, in the order of the id query.
    QString InformeMorosos;
    QString InformeActivos;
};

// Progress of the run: caption, position, maximum.
using TProgresoMorosos = std::function<void(const QString &leyenda, int posicion, int maximo)>;

// The payment condition of the company's project in lower case; empty without a project.
QString GetCondPagoProyectoEmpresa(qint64 idEmpresa);

// The run without its opening dialogs: candidates, backup of every category into EmpCatBak,
// classification and the category changes. Its messages go through the message routines.
TResultadoMorosos ProcesarClientesMorosos(const SetOfClasesEmpresas &clases, int cuotas, int dias,
    const TCategoriasMorosos &categorias, const TProgresoMorosos &progreso = {});

// The whole run as the main window starts it: asks the days, the instalments and the six
// categories (cancelling any ends it unchanged), runs, and shows the moved companies.
void CategorizarClientesMorosos(const SetOfClasesEmpresas &clases, int cuotas, int dias);
