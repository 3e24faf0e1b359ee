// Contact springs' creation, deletion, sibling links and clear steps (the records:
// kernel/blocks/contact_spring.h).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/blocks/contact_spring.h"

// Record handling.
ContactSpring* ContactSpring_Construct(ContactSpring* spring);  // neutral state; returns spring
ContactSpring* ContactSpring_New();                             // a constructed record from the pool
// Appends a spring at the tail of Spring_List; increments Total_Spring_Num and gives it that Id.
void Spring_List_Append(ContactSpring* spring);
// Deletes one spring: drops the contacts of the springs of its target face, unlinks it from its
// siblings, removes the edge springs that end at it, removes it from Spring_Vector (first
// occurrence) and Spring_List, frees it and decrements Total_Spring_Num.
void Spring_Delete(ContactSpring* spring);
// Spring_Vector = the springs of Spring_List in list order.
void Rebuild_Spring_Vector();
// Every joint face of the element: clears the springs' sibling links and links them again.
void Link_Element_Siblings(BlockElement* elem);

// The element that a spring's share of the time step is taken against: its target, or, while the
// search has bound it to none, the first of its candidates with a model that is not rigid (the gap
// to it may close within the run); null when there is none.
const BlockElement* Spring_Step_Target(const ContactSpring* spring);

// Creators.
void CreateSpringsOnFreeFaces();
void BreakElementFace(BlockElement* elem, int32_t face);
void AutoCreateFaceContacts();
void RestoreBrokenFaces();
// The element whose face f RestoreBrokenFaces breaks again for the log entry (pos, f): a live
// position of Elem_Vector and a closed face of it; null otherwise.
BlockElement* Face_To_Break_Again(int32_t pos, int32_t f);

// Clear-all steps and reset to load values.
void Free_Spring_Records();  // every spring and edge spring; the broken-face log kept
void Free_All_Springs();     // every spring with its record; the broken-face log emptied
void Free_All_Edge_Springs();
void Contacts_Reset_To_Load();

// Edge-spring accessors.
std::vector<EdgeContact>& EdgeSpring_GetContactList(EdgeSpring& spring);
std::vector<RdEdgeContact>& EdgeSpring_GetRigidFaceContactList(EdgeSpring& spring);
