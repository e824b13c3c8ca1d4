-- Total mensual del rubro en la sucursal: el movimiento suma su importe. Ver
-- routines/TotalesCajaGas.sql.
DROP TRIGGER IF EXISTS TrgAfterInsertCajaGas;
DELIMITER $$
CREATE TRIGGER TrgAfterInsertCajaGas AFTER INSERT ON CajaGas FOR EACH ROW
BEGIN
  IF IFNULL(NEW.Estado NOT IN (3, 22), FALSE) THEN
    CALL SumarTotalCajaGas(NEW.Id_Entidad, NEW.Id_Sucursal, NEW.CODIGO, NEW.FECHA, NEW.Importe);
  END IF;
END$$
DELIMITER ;
