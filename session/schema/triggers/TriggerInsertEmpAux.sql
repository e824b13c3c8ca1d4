-- Filas compañeras de cada empresa nueva: datos auxiliares, saldo por entidad activa e índice
-- corto para los selectores (nombre de más de 30 caracteres: 27 y "...").
DROP TRIGGER IF EXISTS TriggerInsertEmpAux;
DELIMITER $$
CREATE TRIGGER TriggerInsertEmpAux AFTER INSERT ON Empresas FOR EACH ROW
BEGIN
  INSERT INTO EmpresasAux (Id_Emp, CodEmp) VALUES (NEW.Id_Empresa, NEW.Codigo);
  INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase)
  SELECT NEW.Id_Empresa, E.Id_Entidad, NEW.Clase FROM Entidades AS E WHERE E.Estado = 20;
  IF NEW.Codigo IS NOT NULL THEN
    INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre)
    VALUES (NEW.Id_Empresa, NEW.Id_Entidad, NEW.Id_Sucursal, NEW.Clase, NEW.Codigo,
            IF(CHAR_LENGTH(NEW.Nombre) > 30, CONCAT(LEFT(NEW.Nombre, 27), '...'), NEW.Nombre));
  END IF;
END$$
DELIMITER ;
