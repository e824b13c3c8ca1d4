-- Total mensual del rubro en la sucursal: el movimiento suma su importe. Ver
-- routines/TotalesCajaGas.sql.
DROP TRIGGER IF EXISTS TrgAfterInsertCajaGas;
DELIMITER $$
CREATE TRIGGER TrgAfterInsertCajaGas AFTER INSERT ON CajaGas FOR EACH ROW
BEGIN
  CALL SumarTotalCajaGas(NEW.Id_Entidad, NEW.Id_Sucursal, NEW.CODIGO, NEW.FECHA,
    AporteTotalCajaGas(NEW.Estado, NEW.Importe));
END$$
DELIMITER ;
