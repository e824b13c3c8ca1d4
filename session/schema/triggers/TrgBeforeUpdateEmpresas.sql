-- Mantiene al día la copia corta de la empresa en EmpresasInx.
DROP TRIGGER IF EXISTS TrgBeforeUpdateEmpresas;
DELIMITER $$
CREATE TRIGGER TrgBeforeUpdateEmpresas BEFORE UPDATE ON Empresas FOR EACH ROW
BEGIN
  UPDATE EmpresasInx
     SET Clase = NEW.Clase, Codigo = NEW.Codigo, Estado = NEW.Estado,
         Nombre = IF(CHAR_LENGTH(NEW.Nombre) > 30, CONCAT(LEFT(NEW.Nombre, 27), '...'), NEW.Nombre)
   WHERE Id_Emp = NEW.Id_Empresa;
END$$
DELIMITER ;
