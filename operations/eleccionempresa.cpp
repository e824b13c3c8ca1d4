/*
 * Runs the company browser for a single class, ordered by name, and treats an Ok without a company
 * id as no choice.
 */
#include "operations/eleccionempresa.h"

#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"

bool ElegirEmpresaDeClase(const QString &titulo, char clase, TREmpresa &e)
{
    SetOfClasesEmpresas clases;
    clases.incluir(quint8(clase));
    return MostrarEmpresas(titulo, EmpOrdXNombre, false, clases, e) == QMessageBox::Ok
        && e.IdEmpresa != 0;
}
