-- Un cambio de importe o de estado (la anulación) mueve el total mensual del rubro en la
-- diferencia; uno de rubro, sucursal, entidad o mes resta del total anterior y suma en el nuevo.
-- Un cambio que no toca nada de eso (el número que escribe la numeración) no toma ninguna fila.
-- Ver routines/TotalesCajaGas.sql.
DROP TRIGGER IF EXISTS TrgAfterUpdateCajaGas;
DELIMITER $$
CREATE TRIGGER TrgAfterUpdateCajaGas AFTER UPDATE ON CajaGas FOR EACH ROW
BEGIN
  DECLARE vAntes DECIMAL(20,9) DEFAULT 0;
  DECLARE vAhora DECIMAL(20,9) DEFAULT 0;
  IF NOT (OLD.Importe <=> NEW.Importe) OR NOT (OLD.Estado <=> NEW.Estado)
     OR NOT (OLD.Id_Entidad <=> NEW.Id_Entidad) OR NOT (OLD.Id_Sucursal <=> NEW.Id_Sucursal)
     OR NOT (OLD.CODIGO <=> NEW.CODIGO) OR NOT (OLD.FECHA <=> NEW.FECHA) THEN
    IF IFNULL(OLD.Estado NOT IN (3, 22), FALSE) THEN
      SET vAntes = OLD.Importe;
    END IF;
    IF IFNULL(NEW.Estado NOT IN (3, 22), FALSE) THEN
      SET vAhora = NEW.Importe;
    END IF;
    IF NOT (OLD.Id_Entidad <=> NEW.Id_Entidad) OR NOT (OLD.Id_Sucursal <=> NEW.Id_Sucursal)
       OR NOT (OLD.CODIGO <=> NEW.CODIGO)
       OR NOT (LAST_DAY(OLD.FECHA) <=> LAST_DAY(NEW.FECHA)) THEN
      CALL SumarTotalCajaGas(OLD.Id_Entidad, OLD.Id_Sucursal, OLD.CODIGO, OLD.FECHA, -vAntes);
      CALL SumarTotalCajaGas(NEW.Id_Entidad, NEW.Id_Sucursal, NEW.CODIGO, NEW.FECHA, vAhora);
    ELSEIF vAntes <> vAhora THEN
      CALL SumarTotalCajaGas(NEW.Id_Entidad, NEW.Id_Sucursal, NEW.CODIGO, NEW.FECHA,
        vAhora - vAntes);
    END IF;
  END IF;
END$$
DELIMITER ;
